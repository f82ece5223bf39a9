#pragma once
// Button: a control that reports clicks (press and release on the button), and for hold controls the press
// itself and its release: onPress fires when the first pointer goes down on it, onRelease when the last one
// lets go (wherever it is released, and also if the button is hidden or disabled while held, so a held
// direction is never left stuck; a button destroyed with its scene raises nothing).
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Raises onClick as a click would (scripts, keyboard shortcuts); nothing when not interactable.
    void Press();

    std::string TypeName() const override;

protected:
    void OnAllReleased() override;

private:
    bool _held = false;
};

}  // namespace Engine
