/*
 * Turns pointer events into event calls and short scale tweens, with all three handlers sharing
 * ScaleTo.
 */
#include "game/ui/custom_button.h"

#include "engine/content/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace UIController {

void CustomButton::ScaleTo(float scale) {
    Engine::RectTransform* target = targetGraphic.Get();
    if (!target) target = &rectTransform();
    // Stops the tween still running, so a quick enter and exit do not pull the scale two ways.
    Engine::Tweens::Kill(&target->transform());
    Engine::UITweens::ScaleTo(*target, {scale, scale, scale}, DURATION, Engine::TimeMode::Real)
        .SetEase(Engine::Ease::InOutSine);
}

void CustomButton::OnPointerDown(Engine::PointerEventData&) {
    ScaleTo(PRESSED_SCALE);
    onClick.Invoke();
}

void CustomButton::OnPointerEnter(Engine::PointerEventData&) {
    onEnter.Invoke();
    // A repeated enter is still reported through onEnter but does not restart the shrink; the exit
    // clears the flag.
    if (_isEnter) return;
    _isEnter = true;
    ScaleTo(PRESSED_SCALE);
}

void CustomButton::OnPointerExit(Engine::PointerEventData&) {
    onExit.Invoke();
    _isEnter = false;
    ScaleTo(1);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::CustomButton, "CustomButton") {
    using UIController::CustomButton;
    r.Field("targetGraphic", &CustomButton::targetGraphic)
        .Field("onClick", &CustomButton::onClick)
        .Field("onEnter", &CustomButton::onEnter)
        .Field("onExit", &CustomButton::onExit);
}
