/*
 * Turns pointer calls into click, press and release events, with _held pairing each onPress with
 * one onRelease.
 */
#include "engine/ui/button.h"

#include "engine/content/component_registry.h"

namespace Engine {

std::string Button::TypeName() const { return "Button"; }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base class runs first so that IsHeld takes in this pointer; _held keeps a second finger
    // from raising onPress again.
    if (IsHeld() && !_held) {
        _held = true;
        onPress.Invoke();
    }
}

void Button::OnPointerUp(PointerEventData& e) { Selectable::OnPointerUp(e); }

void Button::OnAllReleased() {
    if (!_held) return;
    // Cleared before the event, so a handler that leads back here does not raise onRelease twice.
    _held = false;
    onRelease.Invoke();
}

TWINROLL_COMPONENT(Button, "Button") {
    Selectable::RegisterSelectableFields<Button>(r);
    r.Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Method("Press", &Button::Press)
        .Method("SetInteractable", &Button::SetInteractable);
}

}  // namespace Engine
