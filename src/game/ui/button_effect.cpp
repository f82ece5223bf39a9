/*
 * Answers pointer events with a short scale animation of the element, each new one replacing the
 * last.
 */
#include "game/ui/button_effect.h"

#include "engine/content/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace UIController {

void ButtonEffect::Awake() {
    UIBehaviour::Awake();
    if (auto* b = GetComponent<Engine::Button>()) _button = b->SelfRef<Engine::Button>();
}

bool ButtonEffect::Interactable() const {
    Engine::Button* b = _button.Get();
    return !b || b->IsInteractable();
}

void ButtonEffect::ScaleTo(float scale) {
    Engine::RectTransform& rect = rectTransform();
    // A quick press and release would otherwise leave two animations pulling the scale different
    // ways.
    Engine::Tweens::Kill(&rect.transform());
    Engine::UITweens::ScaleTo(rect, {scale, scale, scale}, DURATION, Engine::TimeMode::Real).SetEase(Engine::Ease::InQuad);
}

void ButtonEffect::OnPointerDown(Engine::PointerEventData&) {
    if (Interactable()) ScaleTo(PRESSED_SCALE);
}

void ButtonEffect::OnPointerEnter(Engine::PointerEventData&) {
    if (!Interactable() || _isEnter) return;
    // Marked only when the button could shrink, so an enter ignored while it was disabled does not
    // block a later one.
    _isEnter = true;
    ScaleTo(PRESSED_SCALE);
}

void ButtonEffect::OnPointerExit(Engine::PointerEventData&) {
    _isEnter = false;
    ScaleTo(1);
}

// The hover mark stays set: a pointer still over the button sees it at full size until it presses
// again, or leaves and returns.
void ButtonEffect::OnPointerUp(Engine::PointerEventData&) { ScaleTo(1); }

}  // namespace UIController

TWINROLL_COMPONENT(UIController::ButtonEffect, "ButtonEffect") {}
