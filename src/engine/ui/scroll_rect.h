#pragma once
// ScrollRect: a viewport whose content can be dragged (and wheeled) horizontally and/or vertically — level
// lists, skin grids. Clamped stops at the content's edges; Elastic lets it pull past them and springs back.
// With inertia the content keeps gliding after release. Buttons inside stay clickable: a press turns into a
// scroll only once it moves past the drag threshold, and then does not click. Runs on real time.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the object's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;      // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 40;     // canvas units per wheel step
    Event<Vec2> onValueChanged;       // the normalized position

    Vec2 velocity() const { return _velocity; }
    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 value);
    void StopMovement() { _velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void LateUpdate() override;
    std::string TypeName() const override;

private:
    RectTransform& Viewport();
    // Content bounds in viewport local units, and how far they must move to sit inside the viewport.
    Rect ContentBounds();
    Vec2 CalculateOffset(Vec2 delta);
    void SetContentPosition(Vec2 anchored);
    float RubberDelta(float overStretching, float viewSize) const;

    bool _dragging = false;
    int _dragPointer = -1000;
    Vec2 _pointerStartLocal{};
    Vec2 _contentStart{};
    Vec2 _velocity{};
    Vec2 _prevPosition{};
    bool _hasPrev = false;
};

}  // namespace Engine
