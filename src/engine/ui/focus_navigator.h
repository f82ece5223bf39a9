#pragma once
// FocusNavigator: drives the UI without a mouse. One control at a time has the focus, shown by a ring around
// it; the arrow keys or the d-pad (or the left stick) move it to the nearest control in that direction,
// Return, Space, keypad Enter or gamepad A press it (a button clicks, a toggle flips); on a slider Left and
// Right step the value. Only controls a tap could reach take the focus: active, interactable, on a drawn
// canvas and on top where they sit (a popup's backdrop keeps the menu below out). When the focused control
// goes out of reach (a popup opened or closed) the focus moves to the largest reachable button, the
// screen's main action (START in the menu, the continue button of a popup). Back stays with the back key.
#include <functional>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace Engine {

class FocusNavigator {
public:
    // Adds the per-frame handler after input (once).
    static void Install();
    static void Uninstall();
    static bool IsInstalled();

    // The control with the focus, nullptr when nothing on screen can take it.
    static Selectable* Focused();
    static void SetFocus(Selectable* selectable);
    // The navigator works only while this holds (a level's own keys play it until a popup opens); always
    // when not set.
    static void SetActiveWhen(std::function<bool()> condition);

    // One pass: re-checks the focus and acts on this frame's navigation keys (the handler calls it).
    static void Update();

    // A slider moves this share of its range per key press.
    static constexpr float SLIDER_STEP = 0.1f;
    // How far the left stick has to lean to count as a d-pad press.
    static constexpr float STICK_THRESHOLD = 0.6f;
    static constexpr const char* RING_NAME = "Focus Ring";
};

}  // namespace Engine
