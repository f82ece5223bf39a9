/*
 * Keeps two sets of pointer ids, those over the control and those that went down on it, and
 * derives the visible state from them. Pointer events change the sets and then call RefreshState,
 * which picks one state and starts a transition when it differs from the one shown. Update polls
 * interactability, because a flag or group above can change without an event. Disabling clears
 * both sets, since no exit or release can be counted on afterwards.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

void Selectable::Awake() {
    UIBehaviour::Awake();
    // Gives Update a starting value to compare with, so its first run does not see a change that
    // never happened.
    _lastInteractable = IsInteractable();
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
    _inside.clear();
    bool held = !_down.empty();
    // Emptied before OnAllReleased, so IsHeld is already false inside the hook.
    _down.clear();
    // Hidden while held: report the release. Not while the object is being destroyed (a scene closing),
    // when the listeners' own objects may already be gone.
    if (held && !gameObject().IsPendingDestroy()) OnAllReleased();
    _state = SelectionState::Normal;
    if (Graphic* g = TargetGraphic(); g && transition == SelectionTransition::ColorTint) {
        g->CrossFadeColor(colors.normalColor, 0, true);
    }
    // Makes the next OnEnable apply its tint even if the state is Normal again.
    _stateShown = false;
}

void Selectable::Update() {
    bool now = IsInteractable();
    if (now != _lastInteractable) {
        _lastInteractable = now;
        RefreshState();
    }
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    _lastInteractable = IsInteractable();
    RefreshState();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

bool Selectable::IsPressed() const {
    // The same pointer must be in both sets: one finger held but dragged off, plus another merely
    // hovering, gives Highlighted.
    return std::any_of(_down.begin(), _down.end(), [this](int id) { return _inside.count(id) > 0; });
}

Graphic* Selectable::TargetGraphic() {
    if (Graphic* g = targetGraphic.Get()) return g;
    Graphic* own = gameObject().GetComponent<Graphic>();
    if (own) targetGraphic = own->SelfRef<Graphic>();
    return own;
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    _inside.insert(e.pointerId);
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData& e) {
    _inside.erase(e.pointerId);
    RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    // A press ignored here is not recorded, so its release does not reach OnAllReleased.
    if (!IsInteractable()) return;
    _down.insert(e.pointerId);
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    bool was = _down.erase(e.pointerId) > 0;
    RefreshState();
    // Runs for the last finger up, even if it has slid off the control.
    if (was && _down.empty()) OnAllReleased();
}

void Selectable::RefreshState(bool instant) {
    SelectionState s = SelectionState::Normal;
    // The order is the priority: disabled hides a press, and a press hides a highlight.
    if (!IsInteractable()) {
        s = SelectionState::Disabled;
    } else if (IsPressed()) {
        s = SelectionState::Pressed;
    } else if (IsHighlighted()) {
        s = SelectionState::Highlighted;
    }
    if (s == _state && _stateShown) return;
    _state = s;
    _stateShown = true;
    DoStateTransition(s, instant || !isActiveAndEnabled());
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != SelectionTransition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
        default: break;
    }
    tint = tint * Color(colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier);
    // A multiplier above 1 can push channels past the limit: 0.78 times 2 is 1.56 and becomes 1.
    tint = {std::min(tint.r, 1.0f), std::min(tint.g, 1.0f), std::min(tint.b, 1.0f), std::min(tint.a, 1.0f)};
    g->CrossFadeColor(tint, instant ? 0 : colors.fadeDuration, true);
}

}  // namespace Engine
