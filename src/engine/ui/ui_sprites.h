#pragma once
// The UI's own procedural sprites, drawn in whites and greys so an Image's colour tints them:
//   ui_knob (slider and stick knobs, badges), ui_track (a groove for sliders and bars, sliced),
//   ui_bar (a glossy capsule fill, sliced), ui_checkbox (sliced), ui_check, ui_stick_base, ui_ribbon (a title
//   banner, sliced), and icons ui_icon_pause, ui_icon_play, ui_icon_close, ui_icon_arrow (pointing right),
//   ui_icon_home, ui_icon_replay, ui_icon_sound.
namespace Engine::UISprites {

// Registers them once (canvases call this); names already taken are left alone.
void EnsureRegistered();

}  // namespace Engine::UISprites
