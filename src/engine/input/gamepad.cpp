/*
 * Turns gamepad button and axis values into their script names and back. Both tables are built
 * from the same macro lists that build the enums, so a table index equals the enum value and a new
 * entry needs no edit here.
 */
#include "engine/input/gamepad.h"

#include <array>

namespace Engine {

namespace {

constexpr std::array<std::string_view, GAMEPAD_BUTTON_COUNT> BUTTON_NAMES = {
#define TWINROLL_PAD_NAME(name) #name,
    TWINROLL_GAMEPAD_BUTTONS(TWINROLL_PAD_NAME)
#undef TWINROLL_PAD_NAME
};

constexpr std::array<std::string_view, GAMEPAD_AXIS_COUNT> AXIS_NAMES = {
#define TWINROLL_AXIS_NAME(name) #name,
    TWINROLL_GAMEPAD_AXES(TWINROLL_AXIS_NAME)
#undef TWINROLL_AXIS_NAME
};

// Relies on the names standing in enum order: "B" matches at index 1 and becomes enum value 1. The
// match is exact, so "b" gives nullopt.
template <class Enum, size_t N>
std::optional<Enum> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    int index = static_cast<int>(button);
    return index >= 0 && index < GAMEPAD_BUTTON_COUNT ? BUTTON_NAMES[index] : std::string_view{"?"};
}

std::optional<GamepadButton> ParseGamepadButton(std::string_view name) {
    return Find<GamepadButton>(BUTTON_NAMES, name);
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    int index = static_cast<int>(axis);
    return index >= 0 && index < GAMEPAD_AXIS_COUNT ? AXIS_NAMES[index] : std::string_view{"?"};
}

std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) { return Find<GamepadAxis>(AXIS_NAMES, name); }

}  // namespace Engine
