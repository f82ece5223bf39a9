#include "game/ui/notification_in_game.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/audio/sound_game_play_controller.h"

namespace Vantor::PopUpController {

namespace {
// Frame times summed in floats drift a little; a wait of whole frames should not take one frame more.
constexpr float STAY_EPSILON = 1e-4f;

void PlayLevelPopupSound() {
    if (auto* level = Sound::SoundGamePlayController::Instance()) level->PlayPopupSound();
}
}  // namespace

void NotificationInGame::Initialized(const std::string& description) {
    if (Engine::Text* t = descriptionTxt.Get()) t->SetText(description);
    RegisterEvent();
}

void NotificationInGame::RegisterEvent() {
    if (!FirstRegistration()) return;
    openAction = Bound(&NotificationInGame::OnStart);
    closeAction = Bound(&NotificationInGame::OnClose);
    openCompleteAction = Bound(&NotificationInGame::OnStartComplete);
}

void NotificationInGame::OnStart() {
    // A show over one that is still waiting starts the wait again once its own animation is done.
    _waiting = false;
    PlayLevelPopupSound();
}

void NotificationInGame::OnStartComplete() {
    _waiting = true;
    _stayed = 0;
}

void NotificationInGame::OnClose() {
    _waiting = false;
    PlayLevelPopupSound();
}

void NotificationInGame::Update() {
    if (!_waiting) return;
    _stayed += Engine::Time::unscaledDeltaTime();
    if (_stayed + STAY_EPSILON >= stayDuration) {
        _waiting = false;
        Close();
    }
}

void NotificationInGame::OnDisable() { _waiting = false; }

}  // namespace Vantor::PopUpController

TWINROLL_COMPONENT(Vantor::PopUpController::NotificationInGame, "NotificationInGame") {
    using Vantor::PopUpController::NotificationInGame;
    NotificationInGame::RegisterFields(r);
    r.Field("descriptionTxt", &NotificationInGame::descriptionTxt).Field("stayDuration", &NotificationInGame::stayDuration);
}
