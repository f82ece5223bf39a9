#pragma once
// The default controls' own procedural sprites, drawn in whites and greys so an Image's colour tints them:
//   ui_knob (slider and stick knobs, badges), ui_track (a groove for sliders and bars, sliced),
//   ui_bar (a glossy capsule fill, sliced), ui_checkbox (sliced), ui_check, ui_stick_base. The looks of panels,
//   buttons and titles ("panel", "button", "button_round", "ui_ribbon") and the icons are the game's art.
namespace Engine::UISprites {

// Registers them once (canvases call this); names already taken are left alone.
void EnsureRegistered();

}  // namespace Engine::UISprites
