/*
 * Grows a popup's body on opening and shrinks it on closing, with a sound each time. Both
 * directions first kill the tween still running on the body, so a quick close and reopen leaves
 * one animation in charge of the scale.
 */
#include "game/ui/popup_body_animation.h"

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/audio/sound_menu_controller.h"

namespace Vantor::PopUpController::PopupBodyAnimation {

void PlayPopupSound() {
    if (auto* menu = Sound::SoundMenuController::Instance()) menu->PlayPopupSound();
    if (auto* level = Sound::SoundGamePlayController::Instance()) level->PlayPopupSound();
}

void PlayButtonClickSound() {
    if (auto* menu = Sound::SoundMenuController::Instance()) menu->PlayButtonClickSound();
    if (auto* level = Sound::SoundGamePlayController::Instance()) level->PlayButtonClickSound();
}

void Open(Engine::RectTransform* container, const std::function<void()>& playSound) {
    if (container) {
        Engine::Tweens::Kill(&container->transform());
        // A body left at full size would otherwise have nothing to grow from.
        container->transform().SetLocalScale({0, 0, 0});
    }
    // An empty function is allowed and means silence; calling it unchecked would throw.
    if (playSound) playSound();
    if (!container) return;
    // Real time keeps this moving while a paused level holds the time scale at 0.
    Engine::UITweens::ScaleTo(*container, {1, 1, 1}, DURATION, Engine::TimeMode::Real).SetEase(Engine::Ease::OutBack);
}

void Close(Engine::RectTransform* container, const std::function<void()>& playSound) {
    if (playSound) playSound();
    if (!container) return;
    Engine::Tweens::Kill(&container->transform());
    // Starts from the current scale: closed halfway through opening, at 0.6 say, the body shrinks
    // from 0.6 without jumping to 1.
    Engine::UITweens::ScaleTo(*container, {0, 0, 0}, DURATION, Engine::TimeMode::Real).SetEase(Engine::Ease::InBack);
}

}  // namespace Vantor::PopUpController::PopupBodyAnimation
