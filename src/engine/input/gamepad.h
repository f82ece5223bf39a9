#pragma once
// Gamepad buttons and axes in the common Xbox-style layout (A at the bottom, B on the right), with the names
// input scripts use for them ("A", "DPadLeft", "LeftX").
#include <optional>
#include <string_view>

namespace Engine {

#define TWINROLL_GAMEPAD_BUTTONS(ENTRY)                                                        \
    ENTRY(A) ENTRY(B) ENTRY(X) ENTRY(Y) ENTRY(Back) ENTRY(Guide) ENTRY(Start) ENTRY(LeftStick) \
    ENTRY(RightStick) ENTRY(LeftShoulder) ENTRY(RightShoulder) ENTRY(DPadUp) ENTRY(DPadDown)   \
    ENTRY(DPadLeft) ENTRY(DPadRight)

enum class GamepadButton {
#define TWINROLL_PAD_ENUM(name) name,
    TWINROLL_GAMEPAD_BUTTONS(TWINROLL_PAD_ENUM)
#undef TWINROLL_PAD_ENUM
    Count
};

// Sticks read −1..1 with up and right positive; triggers read 0..1.
#define TWINROLL_GAMEPAD_AXES(ENTRY) \
    ENTRY(LeftX) ENTRY(LeftY) ENTRY(RightX) ENTRY(RightY) ENTRY(TriggerLeft) ENTRY(TriggerRight)

enum class GamepadAxis {
#define TWINROLL_AXIS_ENUM(name) name,
    TWINROLL_GAMEPAD_AXES(TWINROLL_AXIS_ENUM)
#undef TWINROLL_AXIS_ENUM
    Count
};

constexpr int GAMEPAD_BUTTON_COUNT = static_cast<int>(GamepadButton::Count);
constexpr int GAMEPAD_AXIS_COUNT = static_cast<int>(GamepadAxis::Count);

std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> ParseGamepadButton(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);

}  // namespace Engine
