/*
 * Moves a content rectangle behind a viewport by changing its anchoredPosition. Drag, wheel, glide
 * and spring-back all compute a target position and pass it to SetContentPosition, which lays the
 * content out and raises the event. CalculateOffset measures, in viewport units, how far the
 * content must move back to cover the view, and the movement type decides how that correction is
 * used. During a drag LateUpdate just samples the velocity; once the finger is up, it applies
 * glide or spring-back. The layout has to be current before bounds are read, since they come from
 * the transforms.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
// Returns a reference, so the per-axis loop in LateUpdate can write through it.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

std::string ScrollRect::TypeName() const { return "ScrollRect"; }

RectTransform& ScrollRect::Viewport() {
    if (RectTransform* v = viewport.Get()) return *v;
    return rectTransform();
}

// The content's box as seen from the viewport. Without content it is an empty rectangle.
Rect ScrollRect::ContentBounds() {
    RectTransform* c = content.Get();
    if (!c) return {};
    RectTransform& view = Viewport();
    // Goes from content units to output pixels and back into viewport units, so scale or rotation
    // between the two is accounted for and the downward pixel axis cancels out.
    Affine2D toView = view.LocalToScreenMatrix().Inverse() * c->LocalToScreenMatrix();
    Vec2 corners[4];
    c->GetLocalCorners(corners);
    // Inverted start values, so the first corner replaces all four. Taking the minimum and maximum
    // of the corners keeps the box upright even when the content is rotated.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : corners) {
        Vec2 q = toView.Apply(p);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    Rect b{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view counts as view-sized, placed by its pivot (a short list stays at the top).
    Rect v = view.rect();
    if (b.width < v.width) {
        b.x -= (v.width - b.width) * c->pivot.x;
        b.width = v.width;
    }
    // With a view 400 high, content 100 high and pivot y 1, the box grows 300 downwards and its
    // top edge stays put.
    if (b.height < v.height) {
        b.y -= (v.height - b.height) * c->pivot.y;
        b.height = v.height;
    }
    return b;
}

// The correction that would be needed after moving the content by delta. With the view's left edge
// at -100 and the content's at -80, x is -20. At most one side per axis can show a gap, because
// ContentBounds is never smaller than the view.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset{};
    if (movementType == ScrollMovementType::Unrestricted || !content.Get()) return offset;
    Rect v = Viewport().rect();
    Rect b = ContentBounds();
    b.x += delta.x;
    b.y += delta.y;
    if (horizontal) {
        if (b.x > v.x) offset.x = v.x - b.x;
        else if (b.x + b.width < v.x + v.width) offset.x = v.x + v.width - (b.x + b.width);
    }
    if (vertical) {
        if (b.y > v.y) offset.y = v.y - b.y;
        else if (b.y + b.height < v.y + v.height) offset.y = v.y + v.height - (b.y + b.height);
    }
    return offset;
}

// Turns an overshoot into the smaller distance shown, keeping its sign. In a view of 400, pulling
// 100 past the edge shows about 48 and pulling 400 about 142; the result approaches the view size
// without reaching it.
float ScrollRect::RubberDelta(float over, float viewSize) const {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // An unchanged position raises no event, which matters because LateUpdate comes through here
    // even when the content is at rest.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    // Must precede normalizedPosition, which reads the transforms and would otherwise report the
    // old place.
    c->ApplyLayout();
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() {
    Rect v = Viewport().rect();
    Rect b = ContentBounds();
    Vec2 n{};
    // For a view 400 wide starting at -200 and content 1000 wide starting at -500, this gives 300
    // / 600 = 0.5. An axis with nothing to scroll stays 0, which also avoids dividing by zero.
    if (b.width > v.width) n.x = Mathf::Clamp01((v.x - b.x) / (b.width - v.width));
    if (b.height > v.height) n.y = Mathf::Clamp01((v.y - b.y) / (b.height - v.height));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect v = Viewport().rect();
    Rect b = ContentBounds();
    Vec2 p = c->anchoredPosition;
    // The inverse of normalizedPosition: the wanted left edge minus the present one is the
    // distance to move. An axis whose content fits is left alone.
    if (b.width > v.width) p.x += (v.x - Mathf::Clamp01(n.x) * (b.width - v.width)) - b.x;
    if (b.height > v.height) p.y += (v.y - Mathf::Clamp01(n.y) * (b.height - v.height)) - b.y;
    // Otherwise a running glide would carry the content away from the requested place.
    _velocity = {};
    SetContentPosition(p);
}

// A press stops the glide at once, before it is known whether it becomes a drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    // The first finger owns the drag; a second one cannot restart it with other start values.
    if (!c || _dragging) return;
    // Measured from where the finger went down, so the content stays under it past the drag threshold.
    Vec2 local;
    if (!Viewport().ScreenPointToLocal(e.pressPosition, local)) return;
    _dragging = true;
    _dragPointer = e.pointerId;
    _pointerStartLocal = local;
    _contentStart = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !_dragging || e.pointerId != _dragPointer) return;
    Vec2 local;
    if (!Viewport().ScreenPointToLocal(e.position, local)) return;
    // Computed from the start of the drag rather than added up per event, so rounding and skipped
    // events do not accumulate.
    Vec2 p = _contentStart + (local - _pointerStartLocal);
    Vec2 offset = CalculateOffset(p - c->anchoredPosition);
    Rect v = Viewport().rect();
    if (movementType == ScrollMovementType::Clamped) {
        p += offset;
    } else if (movementType == ScrollMovementType::Elastic) {
        // Pulled past the edge, the content follows less and less.
        if (offset.x != 0) p.x = p.x + offset.x - RubberDelta(offset.x, v.width);
        // Adding offset puts the content exactly on the edge, and subtracting the rubber distance
        // pulls it part of the way out again. An offset of -100 in a view of 400 leaves it about
        // 48 past the edge.
        if (offset.y != 0) p.y = p.y + offset.y - RubberDelta(offset.y, v.height);
    }
    SetContentPosition(p);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 d = e.scrollDelta;
    d.y = -d.y;  // the wheel turned away from the player shows what is above
    // With one free axis the stronger wheel component drives it, so a sideways wheel also scrolls
    // a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vec2 p = c->anchoredPosition + d * scrollSensitivity;
    if (movementType == ScrollMovementType::Clamped) p += CalculateOffset(p - c->anchoredPosition);
    SetContentPosition(p);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Also protects the division by dt in the velocity estimate below.
    if (dt <= 0) return;
    Vec2 p = c->anchoredPosition;
    if (!_dragging) {
        Vec2 offset = CalculateOffset({});
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(_velocity, axis);
            float off = Axis(offset, axis);
            if (movementType == ScrollMovementType::Elastic && off != 0) {
                // The exponential makes the spring independent of frame rate: after `elasticity`
                // seconds about 95% of the gap is closed (1 - e^-3). The lower bound of 0.01
                // prevents division by zero.
                Axis(p, axis) += off * (1 - std::exp(-dt * 3.0f / std::max(elasticity, 0.01f)));
                if (std::fabs(off) < 0.5f) Axis(p, axis) += off;
                v = 0;
            } else if (inertia) {
                // At a rate of 0.135, a speed of 100 drops to 13.5 after one second, whatever the
                // frame length. Below 1 unit per second it is cut to zero, as the decay alone
                // would never end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(p, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovementType::Clamped) p += CalculateOffset(p - c->anchoredPosition);
        SetContentPosition(p);
    } else if (inertia && _hasPrev) {
        Vec2 now = (c->anchoredPosition - _prevPosition) / dt;
        // Smooths the measured speed so one uneven frame does not decide the throw. At 60 frames
        // per second each sample weighs about 1/6; from 0.1 s upwards it replaces the old speed.
        _velocity = Vec2::Lerp(_velocity, now, std::min(1.0f, dt * 10));
    }
    // Recorded in idle frames too, so the first sample of a drag spans one frame and not the time
    // since the last drag.
    _prevPosition = c->anchoredPosition;
    _hasPrev = true;
}

TWINROLL_COMPONENT(ScrollRect, "ScrollRect") {
    // These numbers repeat the values of ScrollMovementType and must change together with them.
    EnumNames<ScrollMovementType>::Set({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    r.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace Engine
