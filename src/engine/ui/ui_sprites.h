#pragma once
// The default controls' own procedural sprites, drawn in whites and greys so an Image's colour tints them:
//   ui_knob (slider and stick knobs, badges), ui_track (a groove for sliders and bars, sliced),
//   ui_bar (a glossy capsule fill, sliced), ui_checkbox (sliced), ui_check, ui_stick_base, and the plain
//   panel, banner and buttons of the default skin: ui_panel, ui_banner, ui_button, ui_button_round (a game
//   gives its own through DefaultControls::SetSkin). Icons are the game's art.
namespace Engine::UISprites {

// Registers them once (canvases call this); names already taken are left alone.
void EnsureRegistered();

}  // namespace Engine::UISprites
