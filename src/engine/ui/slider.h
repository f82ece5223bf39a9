#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging along a track (volume, zoom).
// The fill rectangle stretches from the track's start to the value and the handle sits at the value; both
// are placed by their anchors inside their parents (the track). Pressing the handle keeps the grab offset,
// so the value does not jump; pressing the track jumps to the pressed point. wholeNumbers rounds the value.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    // Content files may list the value before the range, so it is kept as written and clamped when read.
    void SetValueFromContent(float value) { _value = value; }
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    std::string TypeName() const override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    // The rectangle the pointer position is measured along.
    RectTransform& TrackRect();
    void UpdateDrag(PointerEventData& eventData);

    float _value = 0;
    Vec2 _grabOffset{};
    int _dragPointer = -2;
};

}  // namespace Engine
