#include "game/ui/lucky_spin_button.h"

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "game/player_data/user_data_controller.h"

namespace UIController {

using UserDataModel::UserDataController;

namespace {
constexpr const char* ROUTINE = "LuckySpinButton.CountDown";
}

void LuckySpinButton::Start() {
    _started = true;
    CheckTime();
}

void LuckySpinButton::OnEnable() {
    // Hidden and shown again (the button group came back): the routine stopped with it.
    if (_started) CheckTime();
}

void LuckySpinButton::CheckTime() {
    if (Engine::GameObject* badge = noticeObj.Get()) badge->SetActive(UserDataController::IsSpinAvailable());
    if (Engine::Routines::IsRunning(*this, ROUTINE)) return;
    Engine::Routines::Start(*this, CountDown(), ROUTINE);
}

Engine::Task LuckySpinButton::CountDown() {
    // Keeps checking while a free spin waits too, so a clock set back hides the badge again.
    while (true) {
        if (Engine::GameObject* badge = noticeObj.Get()) badge->SetActive(UserDataController::IsSpinAvailable());
        co_await Engine::Delay(1.0f, Engine::TimeMode::Real);
    }
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::LuckySpinButton, "LuckySpinButton") {
    r.Field("noticeObj", &UIController::LuckySpinButton::noticeObj, {.required = true});
}
