#include "game/level_objects/platform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace GamePlay {

void Platform::LateUpdate() {
    // After the tweens have turned what the surface hangs on, so it is drawn level.
    if (fixedRotation) transform().SetEulerAngles(fixedAngle);
}

void Platform::CollisionEnter(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    if (triggerObject->transform().position().y <= transform().position().y + RIDE_HEIGHT) return;
    auto same = [triggerObject](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == triggerObject; };
    if (std::find_if(_riders.begin(), _riders.end(), same) != _riders.end()) return;
    _riders.push_back(triggerObject->SelfRef());
    ++_countPlayer;
    triggerObject->SetParent(&gameObject(), true);
    onCharacterEnter.Invoke();
}

void Platform::CollisionExit(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    auto same = [triggerObject](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == triggerObject; };
    auto rider = std::find_if(_riders.begin(), _riders.end(), same);
    // A ball that only brushed the side was never carried: its leaving changes nothing here (otherwise it
    // would let go of a ball that rides another surface, and end the ride of a ball still aboard).
    if (rider == _riders.end()) return;
    _riders.erase(rider);
    if (triggerObject->parent() == &gameObject()) {
        triggerObject->SetParent(nullptr, true);
        triggerObject->transform().SetLocalScale({1, 1, 1});
    }
    _countPlayer = std::max(0, _countPlayer - 1);
    if (_countPlayer == 0) onCharacterExit.Invoke();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Platform, "Platform") {
    using GamePlay::Platform;
    r.Field("fixedRotation", &Platform::fixedRotation)
        .Field("fixedAngle", &Platform::fixedAngle)
        .Field("onCharacterEnter", &Platform::onCharacterEnter)
        .Field("onCharacterExit", &Platform::onCharacterExit)
        .Method("CollisionEnter", &Platform::CollisionEnter)
        .Method("CollisionExit", &Platform::CollisionExit);
}
