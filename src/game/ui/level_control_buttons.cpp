// The level's on-screen controls are CustomButtons: their enter, exit and press drive the level controller's
// commands (LevelControls), registered here so the level needs no UI header.
#include "engine/core/game_object.h"
#include "game/level_play/level_controls.h"
#include "game/ui/custom_button.h"

namespace UIController {

namespace {

bool BindCustomButton(Engine::GameObject& control, GamePlay::LevelControls::Handlers handlers) {
    auto* button = control.GetComponent<CustomButton>();
    if (!button) return false;
    if (handlers.onPress) button->onEnter.AddListener(std::move(handlers.onPress));
    if (handlers.onRelease) button->onExit.AddListener(std::move(handlers.onRelease));
    if (handlers.onClick) button->onClick.AddListener(std::move(handlers.onClick));
    return true;
}

[[maybe_unused]] const bool REGISTERED = [] {
    GamePlay::LevelControls::SetBinder(BindCustomButton, [](const Engine::GameObject& control) {
        return control.GetComponent<CustomButton>() != nullptr;
    });
    return true;
}();

}  // namespace

}  // namespace UIController
