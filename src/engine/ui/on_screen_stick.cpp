/*
 * Turns one pointer's drag into a vector no longer than 1. A press stores the pointer's id, a zero
 * point and the knob's resting place; drags from that pointer then go through Move, and its
 * lifting goes through Release. The stored id doubles as the held flag, so other fingers' drags
 * and lifts change nothing.
 */
#include "engine/ui/on_screen_stick.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

std::string OnScreenStick::TypeName() const { return "OnScreenStick"; }

// Offset (30, 40) with range 25 has length 50, so it is scaled to (15, 20) and returned as (0.6,
// 0.8). A range of zero or less yields zero instead of a division by zero.
Vec2 OnScreenStick::StickVector(Vec2 offset, float range) {
    if (range <= 0) return {};
    float len = offset.Length();
    if (len > range) offset = offset * (range / len);
    return offset / range;
}

void OnScreenStick::OnInitializePotentialDrag(PointerEventData& e) {
    // The knob follows the finger from the first pixel.
    e.useDragThreshold = false;
}

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    if (isHeld() || !IsInteractableInHierarchy()) return;
    RectTransform& rt = rectTransform();
    Vec2 local;
    if (!rt.ScreenPointToLocal(e.position, local)) return;
    _pointerId = e.pointerId;
    _origin = mode == StickMode::Relative ? local : rt.rect().Center();
    // Move adds the offset to this saved place, not to the knob's current one, so successive drags
    // do not accumulate.
    if (RectTransform* h = handle.Get()) _handleRest = h->anchoredPosition;
    onPress.Invoke();
    if (mode == StickMode::Exact) Move(e);
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (e.pointerId == _pointerId) Move(e);
}

void OnScreenStick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == _pointerId) Release();
}

void OnScreenStick::OnDisable() {
    if (!isHeld()) return;
    if (gameObject().IsPendingDestroy()) {
        _pointerId = NO_POINTER;  // going away with its scene: nobody to tell
        return;
    }
    Release();
}

void OnScreenStick::Move(PointerEventData& e) {
    Vec2 local;
    if (!rectTransform().ScreenPointToLocal(e.position, local)) return;
    _value = StickVector(local - _origin, movementRange);
    if (RectTransform* h = handle.Get()) h->anchoredPosition = _handleRest + _value * movementRange;
    onDrag.Invoke(_value);
}

void OnScreenStick::Release() {
    // State is cleared before the events fire, so their handlers already see isHeld() false and a
    // zero value.
    _pointerId = NO_POINTER;
    _value = {};
    if (RectTransform* h = handle.Get()) h->anchoredPosition = _handleRest;
    onDrag.Invoke(_value);
    onRelease.Invoke();
}

TWINROLL_COMPONENT(OnScreenStick, "OnScreenStick") {
    EnumNames<StickMode>::Set({{"Relative", 0}, {"Exact", 1}});
    r.Field("movementRange", &OnScreenStick::movementRange)
        .Field("mode", &OnScreenStick::mode)
        .Field("handle", &OnScreenStick::handle)
        .Field("onPress", &OnScreenStick::onPress)
        .Field("onRelease", &OnScreenStick::onRelease)
        .Field("onDrag", &OnScreenStick::onDrag);
}

}  // namespace Engine
