/*
 * Connects a level's events, the ad service's notices and the save's notices to three popups.
 * Awake takes the shared instance slot and installs two global hooks, Start subscribes to the
 * level controller, and Update shows waiting save notices. The Show methods pass their popup to
 * ShowPopup with a callback that prepares it. OnDestroy frees the slot and clears the hooks again.
 */
#include "game/ui/game_play_popup_controller.h"

#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_overlay.h"
#include "game/player_data/save_notices.h"
#include "game/services/net_work_helper.h"
#include "game/ui/lose_popup.h"
#include "game/ui/notification_in_game.h"
#include "game/ui/pause_popup.h"

namespace UIController {

using Vantor::PopUpController::NotificationInGame;
using Vantor::Services::Ad::NetWorkHelper;

void GamePlayPopupController::Awake() {
    UIBehaviour::Awake();
    // A second registry stops here and leaves slot and hooks to the first. Start, Update and
    // OnDestroy test for the instance for the same reason.
    if (_instance.Get()) return;
    _instance = SelfRef<GamePlayPopupController>();
    // The hook looks the registry up at each call instead of capturing it, so a notice that comes
    // when there is none is dropped.
    NetWorkHelper::SetGameNoticeHook([](const std::string& body) {
        if (GamePlayPopupController* registry = Instance()) registry->ShowNotificationText(body);
    });
    GamePlay::LevelOverlay::SetPopupOpenQuery([] {
        GamePlayPopupController* registry = Instance();
        return registry && registry->TopPopup();
    });
}

void GamePlayPopupController::Start() {
    if (Instance() != this) return;
    GamePlay::GamePlayController* level = GamePlay::GamePlayController::Instance();
    if (!level) return;
    Engine::Ref<GamePlayPopupController> self = SelfRef<GamePlayPopupController>();
    // The listener keeps a Ref rather than a bare this and tests it on each call, since the
    // level's event may fire when the registry is gone.
    level->onPaused.AddListener([self] {
        if (GamePlayPopupController* registry = self.Get()) registry->ShowPausePopup();
    });
    level->onLost.AddListener([self] {
        if (GamePlayPopupController* registry = self.Get()) registry->ShowLosePopup();
    });
}

void GamePlayPopupController::Update() {
    PopupController::Update();
    if (Instance() != this || !UserDataModel::SaveNotices::HasPending()) return;
    // One at a time: the next waits until the one on screen has closed itself.
    if (const auto* shown = notificationInGame.Get(); shown && shown->gameObject().activeSelf()) return;
    // HasPending was checked above, which is why the result of Take is used without a test.
    ShowNotificationText(UserDataModel::SaveNotices::Take()->text);
}

void GamePlayPopupController::OnDestroy() {
    // Only the registry that installed the hooks may clear them; a duplicate being destroyed must
    // not cut off the live one.
    if (_instance.Get() != this) return;
    _instance.Reset();
    NetWorkHelper::SetGameNoticeHook({});
    GamePlay::LevelOverlay::SetPopupOpenQuery({});
}

void GamePlayPopupController::ShowPausePopup() {
    ShowPopup(pausePopup.Get(), "pausePopup", false, [](Popup::PausePopup& popup) { popup.Init(); });
}

void GamePlayPopupController::ShowLosePopup() {
    ShowPopup(losePopup.Get(), "losePopup", false, [](Popup::LosePopup& popup) { popup.Init(); });
}

void GamePlayPopupController::ShowNotificationText(const std::string& description) {
    // The callback captures description by reference, so it has to run before ShowPopup returns
    // and must not be stored for later.
    ShowPopup(notificationInGame.Get(), "notificationInGame", false,
              [&](NotificationInGame& popup) { popup.Initialized(description); });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::GamePlayPopupController, "GamePlayPopupController") {
    using UIController::GamePlayPopupController;
    GamePlayPopupController::RegisterFields(r);
    r.Field("pausePopup", &GamePlayPopupController::pausePopup)
        .Field("losePopup", &GamePlayPopupController::losePopup)
        .Field("notificationInGame", &GamePlayPopupController::notificationInGame)
        .Method("ShowPausePopup", &GamePlayPopupController::ShowPausePopup)
        .Method("ShowLosePopup", &GamePlayPopupController::ShowLosePopup)
        .Method("ShowNotificationText", &GamePlayPopupController::ShowNotificationText);
}
