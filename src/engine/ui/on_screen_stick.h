#pragma once
// OnScreenStick: a thumb stick drawn on the screen (the level's camera look-around). The first finger that
// presses it owns it until released; dragging moves the knob (`handle`) up to movementRange canvas units from
// where it rests and reports the offset divided by movementRange — a vector whose length is at most 1.
// Relative mode measures from where the finger went down, so a press never jerks the view; Exact mode
// measures from the stick's centre. Events: onPress, onDrag(vector) on every movement, and on release
// onDrag(0, 0) followed by onRelease. Hiding or disabling a held stick releases it.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class RectTransform;

enum class StickMode { Relative = 0, Exact = 1 };

class OnScreenStick : public UIBehaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler,
                      public IInitializePotentialDragHandler {
public:
    float movementRange = 100;  // canvas units
    StickMode mode = StickMode::Relative;
    Ref<RectTransform> handle;  // the knob; optional
    Event<> onPress;
    Event<> onRelease;
    Event<Vec2> onDrag;

    Vec2 value() const { return _value; }
    bool isHeld() const { return _pointerId != NO_POINTER; }
    int pointerId() const { return _pointerId; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnDisable() override;
    std::string TypeName() const override;

    // The stick vector for a pointer offset (canvas units) and range: the offset clamped to the range, divided
    // by it.
    static Vec2 StickVector(Vec2 offset, float range);

private:
    static constexpr int NO_POINTER = -1000;
    void Move(PointerEventData& eventData);
    void Release();

    int _pointerId = NO_POINTER;
    Vec2 _origin{};
    Vec2 _handleRest{};
    Vec2 _value{};
};

}  // namespace Engine
