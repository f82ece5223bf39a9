/*
 * Converts a pointer's place along a track into a number between two limits, and shows that number
 * through the anchors of a fill and a knob. A press remembers the pointer and where it gripped the
 * knob; drags of that pointer then run through UpdateDrag and SetNormalizedValue into Set. Set is
 * the common path for changes: it clamps, stores, updates the anchors and finally notifies. The
 * stored number is clamped again when read, so changed limits take effect without a new call.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
bool IsVertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
float& Axis(Vec2& v, bool vertical) { return vertical ? v.y : v.x; }
float AxisOf(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
}  // namespace

std::string Slider::TypeName() const { return "Slider"; }

float Slider::ClampValue(float v) const {
    // The limits may be given in descending order, but std::clamp requires the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return ClampValue(_value); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    // Descending limits work too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(n))); }

void Slider::Set(float v, bool notify) {
    float before = value();
    _value = ClampValue(v);
    // Comes before the event, so listeners find the anchors already matching the new value.
    UpdateVisuals();
    // With whole numbers, moving from 5 to 5.3 rounds back to 5 and raises nothing.
    if (notify && _value != before) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const bool vertical = IsVertical(direction);
    const bool reversed = IsReversed(direction);
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Along the slider's axis the fill spans from the starting end to the value. At 0.25 it
        // covers 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its anchors.
        Axis(fill->anchorMin, vertical) = reversed ? 1 - n : 0;
        Axis(fill->anchorMax, vertical) = reversed ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float a = reversed ? 1 - n : n;
        Axis(handle->anchorMin, vertical) = a;
        Axis(handle->anchorMax, vertical) = a;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    _value = ClampValue(_value);
    UpdateVisuals();
}

// The knob's anchors are fractions of its parent, so that parent is the rectangle to measure
// pointers in. The fill's parent is next, then the slider itself.
RectTransform& Slider::TrackRect() {
    if (RectTransform* h = handleRect.Get()) {
        if (RectTransform* p = h->parentRectTransform()) return *p;
    }
    if (RectTransform* f = fillRect.Get()) {
        if (RectTransform* p = f->parentRectTransform()) return *p;
    }
    return rectTransform();
}

// Drags start without a dead zone, so small adjustments register.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // The latest finger to press takes over; OnDrag ignores the others.
    _dragPointer = e.pointerId;
    // Cleared first, or a press on the bare track would inherit the grip of an earlier one.
    _grabOffset = {};
    RectTransform* handle = handleRect.Get();
    Vec2 local;
    if (handle && handle->ContainsScreenPoint(e.position) && handle->ScreenPointToLocal(e.position, local)) {
        // Grabbing the knob keeps it under the finger instead of snapping its centre there.
        _grabOffset = local - handle->rect().Center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.pointerId != _dragPointer || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(PointerEventData& e) {
    RectTransform& track = TrackRect();
    Vec2 local;
    if (!track.ScreenPointToLocal(e.position, local)) return;
    const bool vertical = IsVertical(direction);
    Rect r = track.rect();
    float size = vertical ? r.height : r.width;
    // A collapsed track has no length to divide by.
    if (size <= 0) return;
    // Distance from the track's lower-left corner, less the grip. On a track 200 wide starting at
    // -100, a pointer at 50 with a grip of 10 gives 140, hence 0.7, or 7 for limits 0 to 10.
    float along = AxisOf(local - Vec2{r.x, r.y} - _grabOffset, vertical);
    float n = Mathf::Clamp01(along / size);
    if (IsReversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

TWINROLL_COMPONENT(Slider, "Slider") {
    // The numbers must stay equal to the values of SliderDirection.
    EnumNames<SliderDirection>::Set({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    Selectable::RegisterSelectableFields<Slider>(r);
    r.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged)
        .template Setter<float>("value", [](Slider& s, const float& v) { s.SetValueFromContent(v); })
        .Method("SetValue", &Slider::SetValue)
        .Method("SetInteractable", &Slider::SetInteractable);
}

}  // namespace Engine
