/*
 * Opens the menu's popups and shows notices coming from other parts of the game. Each Show method
 * hands ShowPopup the popup, its field name, a flag and a lambda that fills the popup with its
 * content. The first controller to wake becomes the shared instance and installs hooks through
 * which the ad service and the scene loader can show a message without knowing the menu. Save
 * notices take another path: Update polls for them and shows them one by one.
 */
#include "game/ui/menu_popup_controller.h"

#include "game/level_play/load_scene_controller.h"
#include "game/player_data/save_notices.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/net_work_helper.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/not_enough_coin_popup.h"
#include "game/ui/skin_expired_popup.h"
#include "game/ui/skins/skin_popup.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "game/ui/rating_popup.h"
#include "game/ui/spin_popup.h"
#include "game/ui/settings_popup.h"
#include "game/ui/win_popup.h"
#include "game/ui/daily_gift_popup.h"
#include "game/ui/gift_popup.h"
#include "game/ui/mission_popup.h"

namespace UIController {

using Vantor::Services::Ad::NetWorkHelper;

void MenuPopupController::Awake() {
    UIBehaviour::Awake();
    // A second controller still gets its base Awake but leaves the instance and the hooks to the
    // first one.
    if (_instance.Get()) return;
    _instance = SelfRef<MenuPopupController>();
    // The hook captures nothing and asks for the instance when it is called, so it cannot hold a
    // dead controller; without an instance the notice is dropped.
    NetWorkHelper::SetMenuNoticeHook([](const std::string& title, const std::string& body) {
        if (MenuPopupController* registry = Instance()) registry->ShowNotification(title, body);
    });
    // Like the hook above, this one shows its message at once; only save notices wait for the
    // notification popup to be closed.
    GamePlay::LoadSceneController::SetMoreLevelsNotice([](const std::string& title, const std::string& text) {
        if (MenuPopupController* registry = Instance()) registry->ShowNotification(title, text);
    });
}

void MenuPopupController::Update() {
    PopupController::Update();
    // Only the shared instance may take notices; with two controllers alive, the pending ones
    // would otherwise be split between them.
    if (Instance() != this || !UserDataModel::SaveNotices::HasPending()) return;
    // One at a time: the next waits until the player has closed the one on screen.
    if (const auto* shown = notificationPopup.Get(); shown && shown->gameObject().activeSelf()) return;
    // Taken only when the popup is free, so a notice that has to wait stays pending. The
    // HasPending check above is what allows the result to be dereferenced without another test.
    const auto notice = UserDataModel::SaveNotices::Take();
    ShowNotification(notice->title, notice->text);
}

void MenuPopupController::OnDestroy() {
    // A duplicate being destroyed must leave the hooks of the shared instance in place.
    if (_instance.Get() != this) return;
    _instance.Reset();
    // Empty functions replace both hooks, so neither service keeps calling into this class after
    // its instance has gone.
    NetWorkHelper::SetMenuNoticeHook({});
    GamePlay::LoadSceneController::SetMoreLevelsNotice({});
}

void MenuPopupController::ShowSettingsPopup() {
    ShowPopup(settingsPopup.Get(), "settingsPopup", true, [](Popup::SettingsPopup& popup) { popup.Init(); });
}

void MenuPopupController::ShowWinPopup() {
    ShowPopup(winPopup.Get(), "winPopup", true, [](WinPopup& popup) { popup.Initialized(); });
}

// The lambda refers to this method's own parameters, so ShowPopup has to run it before returning.
// It may run only once, since complete is moved into the popup; the other methods here that take a
// callback depend on the same.
void MenuPopupController::ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete) {
    ShowPopup(purchaseSuccessPopup.Get(), "purchaseSuccessPopup", true,
              [&](PurchaseSuccessPopup& popup) { popup.Initialized(type, value, std::move(complete)); });
}

// The value is passed on unchanged, exactly as in ShowPurchaseSuccess; only the popup that
// receives it differs.
void MenuPopupController::ShowPurchaseSuccessDoubleValue(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete) {
    ShowPopup(purchaseSuccessPopupWithDoubleValue.Get(), "purchaseSuccessPopupWithDoubleValue", true,
              [&](PurchaseSuccessPopupWithDoubleValue& popup) { popup.Initialized(type, value, std::move(complete)); });
}

// Shares congratsPopup with ShowUnlockSkinsPopup, which fills it from a list instead of a single
// skin. These two pass false as the flag where the other popups here pass true.
void MenuPopupController::ShowCongratsPopup(const std::string& skin) {
    ShowPopup(congratsPopup.Get(), "congratsPopup", false, [&](CongratsPopup& popup) { popup.Initialized(skin); });
}

void MenuPopupController::ShowUnlockSkinsPopup(const std::vector<std::string>& skins, Action callback) {
    ShowPopup(congratsPopup.Get(), "congratsPopup", false,
              [&](CongratsPopup& popup) { popup.Initialized(skins, 0, std::move(callback)); });
}

// Each opening starts from PREMIUM, whatever the popup was showing when it was last closed.
void MenuPopupController::ShowSkinPopup() {
    ShowPopup(skinPopup.Get(), "skinPopup", true, [](SkinPopup& popup) { popup.Initialized(SkinPopup::PREMIUM); });
}

void MenuPopupController::ShowSkinExpired() {
    ShowPopup(skinExpiredPopup.Get(), "skinExpiredPopup", true, [](SkinExpiredPopup& popup) { popup.Initialized(); });
}

void MenuPopupController::ShowNotEnoughCoinPopup(Action callback) {
    ShowPopup(notEnoughCoinPopup.Get(), "notEnoughCoinPopup", true,
              [&](NotEnoughCoinPopup& popup) { popup.Initialized(std::move(callback)); });
}

void MenuPopupController::ShowSpinPopup() {
    ShowPopup(spinPopup.Get(), "spinPopup", true, [](SpinPopup& popup) { popup.Initialized(); });
}

// A player recorded as having rated is not asked again. The check sits here, so callers can ask
// for the popup without making it themselves.
void MenuPopupController::ShowRatingPopup() {
    if (UserDataModel::UserDataController::IsRated()) return;
    ShowPopup(ratingPopup.Get(), "ratingPopup", true, [](RatingPopup& popup) { popup.Initialized(); });
}

void MenuPopupController::ShowMissionPopup() {
    ShowPopup(missionPopup.Get(), "missionPopup", true, [](MissionPopup& popup) { popup.Initialized(); });
}

void MenuPopupController::ShowDailyGiftPopup() {
    ShowPopup(dailyGiftPopup.Get(), "dailyGiftPopup", true, [](DailyGiftPopup& popup) { popup.Initialized(); });
}

void MenuPopupController::ShowGiftPopup() {
    ShowPopup(giftPopup.Get(), "giftPopup", true, [](GiftPopup& popup) { popup.Initialized(); });
}

}  // namespace UIController

// Of the Show methods, those without parameters are registered by name; the ones that need a skin,
// a value or a callback are left to C++ callers. A new popup needs its field listed here as well
// as its Show method above.
TWINROLL_COMPONENT(UIController::MenuPopupController, "MenuPopupController") {
    using UIController::MenuPopupController;
    MenuPopupController::RegisterFields(r);
    r.Field("winPopup", &MenuPopupController::winPopup)
        .Field("purchaseSuccessPopup", &MenuPopupController::purchaseSuccessPopup)
        .Field("purchaseSuccessPopupWithDoubleValue", &MenuPopupController::purchaseSuccessPopupWithDoubleValue)
        .Method("ShowWinPopup", &MenuPopupController::ShowWinPopup);
    r.Field("congratsPopup", &MenuPopupController::congratsPopup)
        .Field("skinPopup", &MenuPopupController::skinPopup)
        .Field("skinExpiredPopup", &MenuPopupController::skinExpiredPopup)
        .Field("notEnoughCoinPopup", &MenuPopupController::notEnoughCoinPopup)
        .Method("ShowSkinPopup", &MenuPopupController::ShowSkinPopup)
        .Method("ShowSkinExpired", &MenuPopupController::ShowSkinExpired);
    r.Field("spinPopup", &MenuPopupController::spinPopup)
        .Field("ratingPopup", &MenuPopupController::ratingPopup)
        .Method("ShowSpinPopup", &MenuPopupController::ShowSpinPopup)
        .Method("ShowRatingPopup", &MenuPopupController::ShowRatingPopup);
    r.Field("missionPopup", &MenuPopupController::missionPopup)
        .Field("dailyGiftPopup", &MenuPopupController::dailyGiftPopup)
        .Field("giftPopup", &MenuPopupController::giftPopup)
        .Method("ShowMissionPopup", &MenuPopupController::ShowMissionPopup)
        .Method("ShowDailyGiftPopup", &MenuPopupController::ShowDailyGiftPopup)
        .Method("ShowGiftPopup", &MenuPopupController::ShowGiftPopup);
    r.Field("settingsPopup", &MenuPopupController::settingsPopup)
        .Method("ShowSettingsPopup", &MenuPopupController::ShowSettingsPopup);
}
