#pragma once
// MenuPopupController: the popup registry of the menu scene. It holds every popup of the menu and offers one
// Show operation per popup, so game code never touches popup objects itself; it also shows the menu's titled
// notices of the ad service (no connection, ad not available) through the inherited ShowNotification.
//
// Every Show operation follows the recipe of PopupController::ShowPopup (guard where the popup must not be
// opened twice, activate, initialise, show). Popups join as their screens are written: a field for the popup
// and its Show operation here, and the field in the registration. The menu scene picks a new Show operation
// up by itself (see MenuScene), so its entry sequence and buttons need no change.
#include <cstdint>
#include <functional>

#include "game/ui/popup_controller.h"
#include "game/ui/purchase_success_popup.h"

namespace UIController {

class WinPopup;
class PurchaseSuccessPopupWithDoubleValue;
namespace Popup {
class SettingsPopup;
}

class MenuPopupController : public Vantor::PopUpController::PopupController {
public:
    Engine::Ref<WinPopup> winPopup;
    Engine::Ref<PurchaseSuccessPopup> purchaseSuccessPopup;
    Engine::Ref<PurchaseSuccessPopupWithDoubleValue> purchaseSuccessPopupWithDoubleValue;

    // The menu's registry while its scene lives, else null.
    static MenuPopupController* Instance() { return _instance.Get(); }

    // Each is guarded: while its popup is open a further request does nothing.
    void ShowWinPopup();
    void ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete = {});
    void ShowPurchaseSuccessDoubleValue(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete = {});

    // The sound and music volumes, from the menu's settings button.
    Engine::Ref<Popup::SettingsPopup> settingsPopup;
    void ShowSettingsPopup();

    // Takes over as Instance unless a living menu registry already holds it, and routes the ad service's
    // menu notices to ShowNotification.
    void Awake() override;
    // Also shows the save's waiting notices (SaveNotices), one at a time, as titled notifications.
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MenuPopupController"; }

private:
    static inline Engine::Ref<MenuPopupController> _instance;
};

}  // namespace UIController
