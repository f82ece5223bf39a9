#pragma once
// The animation nearly every popup gives its body (the `container` inside the root): on opening it grows from
// nothing to full size with a small overshoot, on closing it shrinks away, each in 0.5 s of real time and with
// the scene's popup sound. It runs on top of the root animation chosen by the popup's display type.
#include <functional>

namespace Engine {
class RectTransform;
}

namespace Vantor::PopUpController::PopupBodyAnimation {

constexpr float DURATION = 0.5f;

// The popup sound of every scene sound manager present (the menu's and the level's).
void PlayPopupSound();
// The button-click sound of every scene sound manager present.
void PlayButtonClickSound();

// Body scale 0, the sound, then scale to 1 (OutBack). A missing container only plays the sound.
void Open(Engine::RectTransform* container, const std::function<void()>& playSound = PlayPopupSound);
// The sound, then scale to 0 (InBack).
void Close(Engine::RectTransform* container, const std::function<void()>& playSound = PlayPopupSound);

}  // namespace Vantor::PopUpController::PopupBodyAnimation
