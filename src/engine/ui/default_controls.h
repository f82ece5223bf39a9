#pragma once
// DefaultControls: ready-made UI pieces — rounded panels with soft outlines, chunky tinted buttons with
// outlined labels, check boxes, tabs, sliders, timers, a thumb stick — built from the UI components so game
// code and tests get a finished-looking control in one call. Everything is created under `parent`, centred on
// it; callers place the returned element through its RectTransform. Panels, banners and buttons are drawn
// with the sprites of the current Skin: the engine's own plain ones until the game sets its look.
#include <string>

#include "engine/core/math.h"

namespace Engine {

class Button;
class GameObject;
class Image;
class OnScreenStick;
class RectTransform;
class Slider;
class Text;
class Toggle;
class ToggleGroup;

namespace DefaultControls {

namespace Colors {
constexpr Color INK{0.169f, 0.176f, 0.259f, 1};      // outlines, dark text
constexpr Color GREEN{0.345f, 0.780f, 0.290f, 1};    // go, play, confirm
constexpr Color ORANGE{1.0f, 0.647f, 0.188f, 1};     // secondary actions
constexpr Color BLUE{0.247f, 0.663f, 0.961f, 1};     // info
constexpr Color RED{0.941f, 0.329f, 0.329f, 1};      // close, danger
constexpr Color PURPLE{0.604f, 0.420f, 0.918f, 1};
constexpr Color YELLOW{1.0f, 0.827f, 0.235f, 1};     // coins, stars
constexpr Color PANEL{1, 1, 1, 1};
constexpr Color TRACK{0.30f, 0.33f, 0.45f, 1};       // slider grooves
}  // namespace Colors

// The sprites (by name) that panels, title banners and buttons are drawn with; check boxes, sliders, bars,
// knobs and the stick always use the engine's own (ui_sprites.h). Each is tinted by its control's colour.
struct Skin {
    std::string panel = "ui_panel";               // sliced
    std::string banner = "ui_banner";             // sliced, tails at the sides
    std::string button = "ui_button";             // sliced, a lip below the face
    std::string roundButton = "ui_button_round";  // simple, 1×1
};
// Controls made afterwards use these sprites.
void SetSkin(const Skin& skin);
const Skin& CurrentSkin();

// A root canvas object (full screen) at a sorting order.
RectTransform& CreateCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr);
// A full-screen dimming image that also takes every pointer (a popup backdrop).
Image& Backdrop(GameObject& parent, float alpha = 0.55f);
// A rounded white panel, sliced.
Image& Panel(GameObject& parent, Vec2 size, Color color = Colors::PANEL);
// A title banner with its text.
Image& Ribbon(GameObject& parent, const std::string& title, Vec2 size, Color color = Colors::RED);
// An outlined, shadowed label filling its rectangle (size), bold by default.
Text& Label(GameObject& parent, const std::string& text, float fontSize, Vec2 size, Color color = Color::White(),
            bool bold = true);
Button& TextButton(GameObject& parent, const std::string& label, Color color = Colors::GREEN,
                   Vec2 size = {360, 130});
// A round button with an icon sprite (ui_icon_pause, ui_icon_arrow, ...).
Button& IconButton(GameObject& parent, const std::string& icon, Color color = Colors::BLUE, float diameter = 140,
                   float iconRotation = 0);
// A check box with a label to its right (dark labels for pale panels; light ones get an outline).
Toggle& CheckToggle(GameObject& parent, const std::string& label, bool isOn, float boxSize = 80,
                    Color labelColor = Colors::INK);
// A tab of a set (on: filled colour; off: pale), joined to the group.
Toggle& Tab(GameObject& parent, const std::string& label, ToggleGroup& group, Color color = Colors::BLUE,
            Vec2 size = {260, 96});
Slider& HorizontalSlider(GameObject& parent, Vec2 size = {560, 56}, float value = 0.5f,
                         Color fill = Colors::GREEN);
// A round countdown: a dark disc, a radial fill running clockwise from the top, and a number.
Image& RadialTimer(GameObject& parent, float diameter, float amount, const std::string& label,
                   Color color = Colors::YELLOW);
// A horizontally filled bar over a groove.
Image& FilledBar(GameObject& parent, Vec2 size, float amount, Color color = Colors::ORANGE);
OnScreenStick& Stick(GameObject& parent, float diameter = 260);

}  // namespace DefaultControls
}  // namespace Engine
