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
#include <string>
#include <vector>

#include "game/ui/popup_controller.h"
#include "game/ui/purchase_success_popup.h"

namespace UIController {

class WinPopup;
class PurchaseSuccessPopupWithDoubleValue;
class CongratsPopup;
class SkinPopup;
class SkinExpiredPopup;
class NotEnoughCoinPopup;
class SpinPopup;
class RatingPopup;
class MissionPopup;
class DailyGiftPopup;
class GiftPopup;
namespace Popup {
class SettingsPopup;
}

class MenuPopupController : public Vantor::PopUpController::PopupController {
public:
    Engine::Ref<WinPopup> winPopup;
    Engine::Ref<PurchaseSuccessPopup> purchaseSuccessPopup;
    Engine::Ref<PurchaseSuccessPopupWithDoubleValue> purchaseSuccessPopupWithDoubleValue;

    // The level list, the daily gift and the gift doors.
    Engine::Ref<MissionPopup> missionPopup;
    Engine::Ref<DailyGiftPopup> dailyGiftPopup;
    Engine::Ref<GiftPopup> giftPopup;

    // The menu's registry while its scene lives, else null.
    static MenuPopupController* Instance() { return _instance.Get(); }

    // Each is guarded: while its popup is open a further request does nothing.
    void ShowWinPopup();
    void ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete = {});
    void ShowPurchaseSuccessDoubleValue(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete = {});

    // Skins: the congratulation popup.
    Engine::Ref<CongratsPopup> congratsPopup;
    // Not guarded: a call while the popup is open fills it again and shows it once more on top.
    // Offers `skin` as a prize that the player takes with a rewarded ad.
    void ShowCongratsPopup(const std::string& skin);
    // Announces skins just granted, one per OK, from the first; callback (may be empty) runs as it closes.
    void ShowUnlockSkinsPopup(const std::vector<std::string>& skins, Action callback = {});

    // Skins: the wardrobe, the end of a trial, and the free coins of a purchase that ran short.
    Engine::Ref<SkinPopup> skinPopup;
    Engine::Ref<SkinExpiredPopup> skinExpiredPopup;
    Engine::Ref<NotEnoughCoinPopup> notEnoughCoinPopup;
    // Each is guarded: while its popup is open a further request does nothing.
    // Opens the wardrobe on its first tab.
    void ShowSkinPopup();
    void ShowSkinExpired();
    // callback: the purchase that ran short (kept by the popup, see NotEnoughCoinPopup).
    void ShowNotEnoughCoinPopup(Action callback = {});
    // The lucky wheel and the rating prompt.
    Engine::Ref<SpinPopup> spinPopup;
    Engine::Ref<RatingPopup> ratingPopup;
    // Guarded.
    void ShowSpinPopup();
    // Guarded; once the player has rated the game it is not offered again.
    void ShowRatingPopup();

    // Guarded as well.
    void ShowMissionPopup();
    void ShowDailyGiftPopup();
    void ShowGiftPopup();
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
