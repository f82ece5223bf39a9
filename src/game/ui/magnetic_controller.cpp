/*
 * Spends the stored magnet time second by second and tells the balls when their attraction goes on
 * or off. Added time arrives through the record's magnetTimeChanged event, and time left from
 * before is found by Init; both lead to ActiveMagnetic. That method keeps a single CountDown
 * routine running on the badge. The routine holds no time of its own but reads the player record
 * at each tick, so time added meanwhile simply makes it run longer.
 */
#include "game/ui/magnetic_controller.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"

namespace UIController {

using GamePlay::Characters::CharacterController;
using UserDataModel::UserDataController;

void MagneticController::Awake() {
    // A duplicate stops here, so the hook is set by the registered instance alone. The lambda
    // looks the instance up at each call and answers false when there is none.
    if (!RegisterInstance()) return;
    // The balls ask whether magnet time runs (to bring their magnet area back after hiding).
    CharacterController::isMagnetTimeRunning = [] {
        MagneticController* m = Instance();
        return m && m->IsActiveMagnetic();
    };
}

void MagneticController::OnEnable() {
    if (_listener) return;
    Engine::Ref<MagneticController> self = SelfRef<MagneticController>();
    _listener = UserDataController::magnetTimeChanged().AddListener([self](const UserDataModel::AmountChange& change) {
        if (MagneticController* m = self.Get()) m->OnMagnetTimeChanged(change);
    });
}

void MagneticController::Start() {
    if (IsRegisteredInstance()) Init();
}

void MagneticController::OnDisable() {
    UserDataController::magnetTimeChanged().RemoveListener(_listener);
    _listener = 0;
}

// A pickup of 10 on top of 5 arrives with requested 10 and after 15 and gets through. A tick
// arrives with requested -1 and is dropped, or each second would switch the balls on again.
void MagneticController::OnMagnetTimeChanged(const UserDataModel::AmountChange& change) {
    // Time added (a pickup, a reward) starts the magnet; the countdown's own steps take time away.
    if (IsRegisteredInstance() && change.requested > 0 && change.after > 0) ActiveMagnetic();
}

void MagneticController::OnDestroy() {
    // Removing a duplicate must not take the hook away from the instance still in use.
    if (IsRegisteredInstance()) CharacterController::isMagnetTimeRunning = nullptr;
}

// 125 gives "02:05" and a negative value "00:00". Both parts stay below 60, so the text takes five
// characters and its end mark, which fits the buffer.
std::string MagneticController::FormatDuration(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t minutes = (seconds / 60) % 60;
    const int64_t rest = seconds % 60;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(rest));
    return buffer;
}

void MagneticController::ShowDuration(int64_t seconds) {
    if (Engine::Text* t = durationText.Get()) t->SetText(FormatDuration(seconds));
}

bool MagneticController::IsActiveMagnetic() const { return UserDataController::GetMagneticDuration() > 0; }

void MagneticController::Init() {
    if (UserDataController::GetMagneticDuration() > 0) ActiveMagnetic();
}

// A routine needs a component as its owner and a GameObject is not one, so the badge's
// RectTransform stands in for it.
Engine::Component* MagneticController::CountdownOwner() const {
    Engine::GameObject* badge = magnetObj.Get();
    return badge ? &Engine::RectTransform::Of(*badge) : nullptr;
}

void MagneticController::ActiveMagnetic() {
    if (UserDataController::GetMagneticDuration() <= 0) return;
    if (Engine::GameObject* badge = magnetObj.Get()) {
        // Shown before the routine starts, because a countdown does not run on a hidden badge.
        badge->SetActive(true);
        Engine::Component* owner = CountdownOwner();
        if (!Engine::Routines::IsRunning(*owner, COUNTDOWN)) Engine::Routines::Start(*owner, CountDown(), COUNTDOWN);
    } else {
        spdlog::warn("MagneticController '{}': no magnetObj, the magnet time is not counted down", name());
    }
    MagnetCallback(true);
}

Engine::Task MagneticController::CountDown() {
    // The routine belongs to the badge; this counter could in principle go before it does.
    const Engine::Ref<MagneticController> self = SelfRef<MagneticController>();
    // The full time is shown for one tick before any is taken: with 3 seconds stored the badge
    // shows 00:03, 00:02 and 00:01, then hides.
    ShowDuration(UserDataController::GetMagneticDuration());
    co_await Engine::Delay(TICK);
    while (self) {
        UserDataController::UpdateMagnetDuration(-1);
        // Read back from the record, so that seconds added during the wait are counted.
        const int64_t left = UserDataController::GetMagneticDuration();
        if (left <= 0) {
            // Hiding the badge stops this routine once it returns; nothing after this line may wait.
            if (Engine::GameObject* badge = magnetObj.Get()) badge->SetActive(false);
            MagnetCallback(false);
            co_return;
        }
        ShowDuration(left);
        co_await Engine::Delay(TICK);
    }
}

// The early returns let just one receiver handle the switch, so a ball is not switched both by the
// level and by the scene walk.
void MagneticController::MagnetCallback(bool active) {
    if (magnetCallback) {
        magnetCallback(active);
        return;
    }
    if (GamePlay::GamePlayController* level = GamePlay::GamePlayController::Instance()) {
        level->MagnetCallback(active);
        return;
    }
    for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
        for (CharacterController* ball : root->GetComponentsInChildren<CharacterController>(true)) {
            ball->ActiveMagnetic(active);
        }
    }
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::MagneticController, "MagneticController") {
    using UIController::MagneticController;
    r.Field("magnetObj", &MagneticController::magnetObj)
        .Field("durationText", &MagneticController::durationText)
        .Method("Init", &MagneticController::Init)
        .Method("ActiveMagnetic", &MagneticController::ActiveMagnetic);
}
