#pragma once
// The moving hazards' and the guns' sprites: spider, stamper jaw, flame gun and flame, laser turret, hub,
// beam glow and the saw track's end posts.
namespace GameArt {

void RegisterHazardSprites();

}  // namespace GameArt
