#pragma once
// InputEvent: one raw input happening (a key going down, a finger moving, a stick tilting). Real events from
// the SDL event pump and virtual ones from scripts and tests are the same type and go through the same queue,
// so the game cannot tell them apart.
#include <string>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/input/pointer.h"

namespace Engine {

enum class InputEventType {
    KeyDown,
    KeyUp,
    Text,               // text typed (already composed by the platform), in `text`
    PointerDown,        // `id`, `position`; id MOUSE_POINTER_ID means the left mouse button
    PointerMove,
    PointerUp,
    PointerCancel,      // `id`
    MouseMove,          // `position`; moves the mouse pointer too while the left button is held
    MouseButtonDown,    // `mouseButton`, `position`
    MouseButtonUp,
    MouseWheel,         // `position` holds the scroll amount (x right, y away from the player)
    GamepadButtonDown,  // `id` is the gamepad number, `gamepadButton`
    GamepadButtonUp,
    GamepadAxis,        // `id`, `axis`, `value`
    GamepadRemoved,     // `id`: releases everything that pad held
    FocusLost,          // the window lost focus: releases every key, button and pointer
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::Unknown;
    int id = 0;
    MouseButton mouseButton = MouseButton::Left;
    GamepadButton gamepadButton = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    Vec2 position;
    float value = 0;
    std::string text;
    // A release that is not the player letting go (focus lost, pad unplugged): it changes the state but does
    // not count as a back press.
    bool canceled = false;
    // Injected by a script, a test or a playback rather than read from a device; never recorded.
    bool simulated = false;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace Engine
