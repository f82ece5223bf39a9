#pragma once
// GamePlayPopupController: the popup registry of a level scene (pause, lose and the in-level notice). Its
// Show operations have no guard: showing a popup that is already open shows it again and pushes it a second
// time. It opens the pause and lose popups when the level says it is paused or lost, routes the ad
// service's in-level notices to ShowNotificationText, and tells the level's controls whether a popup is open.
#include <string>

#include "engine/core/ref.h"
#include "game/ui/popup_controller.h"

namespace Vantor::PopUpController {
class NotificationInGame;
}

namespace UIController::Popup {
class LosePopup;
class PausePopup;
}  // namespace UIController::Popup

namespace UIController {

class GamePlayPopupController : public Vantor::PopUpController::PopupController {
public:
    Engine::Ref<Popup::PausePopup> pausePopup;
    Engine::Ref<Popup::LosePopup> losePopup;
    Engine::Ref<Vantor::PopUpController::NotificationInGame> notificationInGame;

    // The level's registry while its scene lives, else null.
    static GamePlayPopupController* Instance() { return _instance.Get(); }

    // The level controller's pause and lost level; neither is guarded.
    void ShowPausePopup();
    void ShowLosePopup();
    void ShowNotificationText(const std::string& description);

    void Awake() override;
    // Listens to the level controller of the scene (pause and loss open their popups).
    void Start() override;
    // Also shows the save's waiting notices (SaveNotices), one at a time, as the one-line notice.
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GamePlayPopupController"; }

private:
    static inline Engine::Ref<GamePlayPopupController> _instance;
};

}  // namespace UIController
