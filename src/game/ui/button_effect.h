#pragma once
// ButtonEffect: press feedback for an ordinary button. The button shrinks a little while pressed or hovered
// and comes back to full size on release or exit, in real time so it works in a paused level. A button that
// is not interactable never shrinks, but a shrink already made is always undone.
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class Button;
}

namespace UIController {

class ButtonEffect : public Engine::UIBehaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IPointerUpHandler {
public:
    static constexpr float DURATION = 0.1f;
    static constexpr float PRESSED_SCALE = 0.95f;

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    bool isEnter() const { return _isEnter; }
    std::string TypeName() const override { return "ButtonEffect"; }

private:
    // Without a button on the element there is nothing to disable: it always gives feedback.
    bool Interactable() const;
    void ScaleTo(float scale);

    Engine::Ref<Engine::Button> _button;
    bool _isEnter = false;
};

}  // namespace UIController
