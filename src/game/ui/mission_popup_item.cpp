#include "game/ui/mission_popup_item.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/audio/sound_menu_controller.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"

namespace UIController {

using UserDataModel::UserDataController;

void MissionItem::Init(int level, int lastLevel) {
    _level = level;
    _starting = false;
    if (Engine::Text* t = levelText.Get()) t->SetText(std::to_string(level));
    const int current = UserDataController::GetCurrentLevel();
    // A level that does not ship yet can be neither replayed nor started, whatever the record says.
    if (level > lastLevel) {
        _state = State::ComingSoon;
    } else if (level == current) {
        _state = State::Current;
    } else if (level < current) {
        _state = State::Passed;
    } else {
        _state = State::Locked;
    }
    if (Engine::GameObject* o = passedObj.Get()) o->SetActive(_state == State::Passed);
    if (Engine::GameObject* o = comingSoonObj.Get()) o->SetActive(_state == State::ComingSoon);
    if (Engine::GameObject* o = lockedObj.Get()) o->SetActive(_state == State::Locked);
    if (Engine::Text* t = levelText.Get()) {
        t->SetColor(_state == State::Current  ? currentColor
                    : _state == State::Passed ? unlockColor
                                              : lockColor);
        // A coming-soon cell shows its sign instead of a number.
        t->gameObject().SetActive(_state != State::ComingSoon);
    }
    Engine::Toggle* t = toggle.Get();
    if (!t) return;
    t->onValueChanged.RemoveAllListeners();
    t->SetInteractable(_state == State::Current || _state == State::Passed);
    t->SetIsOnWithoutNotify(_state == State::Current);
    // Bound after the state was set, so Init itself never starts a level.
    Engine::Ref<MissionItem> self = SelfRef<MissionItem>();
    t->onValueChanged.AddListener([self](bool isOn) {
        if (auto* item = self.Get()) item->OnClick(isOn);
    });
}

void MissionItem::OnClick(bool isChoose) {
    spdlog::info("click level = {}", _level);
    // The current level's toggle is already on, so a tap on it switches it off: that starts it too.
    const bool start = isChoose || _state == State::Current;
    if (!start || _starting || (_state != State::Current && _state != State::Passed)) return;
    _starting = true;
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
    StartAfterDelay().BindTo(*this);
}

Engine::Task MissionItem::StartAfterDelay() {
    co_await Engine::Delay(START_DELAY);
    // A passed level is played as a replay: the level controller keeps the stored level and its coins pay
    // the replay value, because the level is below the current one.
    GamePlay::LoadSceneController::LoadLevel(_level);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::MissionItem, "MissionItem") {
    using UIController::MissionItem;
    r.Field("levelText", &MissionItem::levelText)
        .Field("passedObj", &MissionItem::passedObj)
        .Field("comingSoonObj", &MissionItem::comingSoonObj)
        .Field("lockedObj", &MissionItem::lockedObj)
        .Field("toggle", &MissionItem::toggle)
        .Field("currentColor", &MissionItem::currentColor)
        .Field("lockColor", &MissionItem::lockColor)
        .Field("unlockColor", &MissionItem::unlockColor)
        .Method("OnClick", &MissionItem::OnClick);
}
