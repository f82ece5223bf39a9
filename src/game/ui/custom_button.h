#pragma once
// CustomButton: a control that acts the moment it is pressed (not at release) and reports hovering. The
// target element shrinks on press and on enter and returns to full size only when the pointer leaves; it
// has no release handling at all, in real time so it works in a paused level.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class RectTransform;
}

namespace UIController {

class CustomButton : public Engine::UIBehaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler {
public:
    static constexpr float DURATION = 0.1f;
    static constexpr float PRESSED_SCALE = 0.95f;

    // The element that is scaled; this element when not set.
    Engine::Ref<Engine::RectTransform> targetGraphic;
    Engine::Event<> onClick;
    Engine::Event<> onEnter;
    Engine::Event<> onExit;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    bool isEnter() const { return _isEnter; }
    std::string TypeName() const override { return "CustomButton"; }

private:
    void ScaleTo(float scale);
    bool _isEnter = false;
};

}  // namespace UIController
