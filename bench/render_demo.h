#pragma once
// RenderDemo: a level-like scene built from the render components alone — sky, hills, tiled ground, water,
// hazards, gates, pickups, two balls, a laser and a rope, particles, world text — and a HUD drawn as an
// overlay. The render benchmark draws it.
namespace Engine {

class Scene;

namespace RenderDemo {

struct Options {
    int extraSprites = 0;  // more coins, bushes and stars scattered over the view (benchmarks)
    bool hud = true;       // add the HUD overlay (removed with RemoveHud)
};

// Fills the scene; the camera looks at the origin with the default size.
void Build(Scene& scene, const Options& options = {});
// The HUD overlay's id, or 0 when none was added.
int HudOverlay();
void RemoveHud();

}  // namespace RenderDemo
}  // namespace Engine
