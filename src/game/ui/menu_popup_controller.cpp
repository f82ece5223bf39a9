#include "game/ui/menu_popup_controller.h"

#include "game/level_play/load_scene_controller.h"
#include "game/player_data/save_notices.h"
#include "game/services/net_work_helper.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "game/ui/settings_popup.h"
#include "game/ui/win_popup.h"

namespace UIController {

using Vantor::Services::Ad::NetWorkHelper;

void MenuPopupController::Awake() {
    UIBehaviour::Awake();
    if (_instance.Get()) return;
    _instance = SelfRef<MenuPopupController>();
    NetWorkHelper::SetMenuNoticeHook([](const std::string& title, const std::string& body) {
        if (MenuPopupController* registry = Instance()) registry->ShowNotification(title, body);
    });
    GamePlay::LoadSceneController::SetMoreLevelsNotice([](const std::string& title, const std::string& text) {
        if (MenuPopupController* registry = Instance()) registry->ShowNotification(title, text);
    });
}

void MenuPopupController::Update() {
    PopupController::Update();
    if (Instance() != this || !UserDataModel::SaveNotices::HasPending()) return;
    // One at a time: the next waits until the player has closed the one on screen.
    if (const auto* shown = notificationPopup.Get(); shown && shown->gameObject().activeSelf()) return;
    const auto notice = UserDataModel::SaveNotices::Take();
    ShowNotification(notice->title, notice->text);
}

void MenuPopupController::OnDestroy() {
    if (_instance.Get() != this) return;
    _instance.Reset();
    NetWorkHelper::SetMenuNoticeHook({});
    GamePlay::LoadSceneController::SetMoreLevelsNotice({});
}

void MenuPopupController::ShowSettingsPopup() {
    ShowPopup(settingsPopup.Get(), "settingsPopup", true, [](Popup::SettingsPopup& popup) { popup.Init(); });
}

void MenuPopupController::ShowWinPopup() {
    ShowPopup(winPopup.Get(), "winPopup", true, [](WinPopup& popup) { popup.Initialized(); });
}

void MenuPopupController::ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete) {
    ShowPopup(purchaseSuccessPopup.Get(), "purchaseSuccessPopup", true,
              [&](PurchaseSuccessPopup& popup) { popup.Initialized(type, value, std::move(complete)); });
}

void MenuPopupController::ShowPurchaseSuccessDoubleValue(PurchaseSuccessPopup::PurchaseType type, int64_t value, Action complete) {
    ShowPopup(purchaseSuccessPopupWithDoubleValue.Get(), "purchaseSuccessPopupWithDoubleValue", true,
              [&](PurchaseSuccessPopupWithDoubleValue& popup) { popup.Initialized(type, value, std::move(complete)); });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::MenuPopupController, "MenuPopupController") {
    using UIController::MenuPopupController;
    MenuPopupController::RegisterFields(r);
    r.Field("winPopup", &MenuPopupController::winPopup)
        .Field("purchaseSuccessPopup", &MenuPopupController::purchaseSuccessPopup)
        .Field("purchaseSuccessPopupWithDoubleValue", &MenuPopupController::purchaseSuccessPopupWithDoubleValue)
        .Method("ShowWinPopup", &MenuPopupController::ShowWinPopup);
    r.Field("settingsPopup", &MenuPopupController::settingsPopup)
        .Method("ShowSettingsPopup", &MenuPopupController::ShowSettingsPopup);
}
