#pragma once
// NotificationPopup: the titled notice of the menu ("NO CONNECTION", "AD NOT AVAILABLE"): a title, a text,
// an action button that runs the caller's action before closing, and a dismiss button that only closes.
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace Vantor::PopUpController {

class NotificationPopup : public BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Text> titleTxt;
    Engine::Ref<Engine::Text> descriptionTxt;
    Engine::Ref<Engine::Button> closeButton;  // the action button
    Engine::Ref<Engine::Button> xButton;      // the dismiss button

    // Fills the texts and keeps buttonAction (may be empty) for the action button, replacing the last one.
    void Initialized(const std::string& title, const std::string& description, Action buttonAction = {});

    std::string TypeName() const override { return "NotificationPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    // The action button: the caller's action, then the close.
    void RunAction();

    Action _callback;
};

}  // namespace Vantor::PopUpController
