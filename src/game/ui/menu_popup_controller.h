#pragma once
// MenuPopupController: the popup registry of the menu scene. It holds every popup of the menu and offers one
// Show operation per popup, so game code never touches popup objects itself; it also shows the menu's titled
// notices of the ad service (no connection, ad not available) through the inherited ShowNotification.
//
// Every Show operation follows the recipe of PopupController::ShowPopup (guard where the popup must not be
// opened twice, activate, initialise, show). Popups join as their screens are written: a field for the popup
// and its Show operation here, and the field in the registration.
#include "game/ui/popup_controller.h"

namespace UIController {

class MenuPopupController : public Vantor::PopUpController::PopupController {
public:
    // The menu's registry while its scene lives, else null.
    static MenuPopupController* Instance() { return _instance.Get(); }

    // Takes over as Instance unless a living menu registry already holds it, and routes the ad service's
    // menu notices to ShowNotification.
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MenuPopupController"; }

private:
    static inline Engine::Ref<MenuPopupController> _instance;
};

}  // namespace UIController
