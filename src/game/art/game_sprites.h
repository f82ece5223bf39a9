#pragma once
// The game's art: every sprite a level or the game's UI names (hazards, gates, keys, pickups, water, tiles,
// scenery, buttons, panels, the title ribbon, icons), registered into the engine's sprite library.
namespace GameArt {

// Registers all of them; runs once, from a static initialiser, before any scene looks a sprite up.
void RegisterSprites();

// The two halves (level_sprites.cpp, ui_sprites.cpp).
void RegisterLevelSprites();
void RegisterUiSprites();
// Tells the engine's generic parts which of the game's sprites they draw with (engine_look.cpp): particle
// shapes, the default controls' panels and buttons.
void UseGameSpritesInEngine();

}  // namespace GameArt
