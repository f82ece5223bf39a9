#pragma once
// Pointer: one finger on the screen, or the mouse while its left button is held (id MOUSE_POINTER_ID), so UI
// code handles both the same way and two fingers at once are simply two pointers.
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace Engine {

// Began: touched down this frame. Moved / Stationary: held, moved or not this frame. Ended: lifted this
// frame. Canceled: taken away without a proper release (the window lost focus); treat it as "let go, no click".
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

enum class MouseButton { Left, Right, Middle, Count };
constexpr int MOUSE_BUTTON_COUNT = static_cast<int>(MouseButton::Count);

constexpr int MOUSE_POINTER_ID = -1;

struct Pointer {
    // Fingers are numbered from 0 in touch order (the lowest free number); the mouse is MOUSE_POINTER_ID.
    int id = 0;
    // Window coordinates, origin at the top left, y down (SDL's mouse coordinates; fingers are scaled to them).
    Vec2 position;
    // Where it touched down.
    Vec2 startPosition;
    // In touches(): movement since the previous frame. In the pointerMoved event: this one movement.
    Vec2 delta;
    PointerPhase phase = PointerPhase::Began;

    bool isMouse() const { return id == MOUSE_POINTER_ID; }
    bool isActive() const { return phase != PointerPhase::Ended && phase != PointerPhase::Canceled; }
};

inline std::string_view MouseButtonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
        default: return "?";
    }
}

inline std::optional<MouseButton> ParseMouseButton(std::string_view name) {
    for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i) {
        if (MouseButtonName(static_cast<MouseButton>(i)) == name) return static_cast<MouseButton>(i);
    }
    return std::nullopt;
}

inline std::string_view PointerPhaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Began: return "Began";
        case PointerPhase::Moved: return "Moved";
        case PointerPhase::Stationary: return "Stationary";
        case PointerPhase::Ended: return "Ended";
        case PointerPhase::Canceled: return "Canceled";
    }
    return "?";
}

}  // namespace Engine
