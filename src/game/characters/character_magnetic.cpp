#include "game/characters/character_magnetic.h"

#include "engine/core/game_object.h"
#include "game/characters/character_controller.h"

namespace GamePlay::Characters {

void CharacterMagnetic::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

void CharacterMagnetic::ActiveMagnetic(bool active) {
    if (Engine::GameObject* m = magnetic.Get()) m->SetActive(active);
}

void CharacterMagnetic::SetCollectCoin() {
    ++_currentCoinCollect;
    if (_currentCoinCollect > 0) {
        if (Engine::GameObject* e = magnetEffect.Get()) e->SetActive(true);
    }
}

void CharacterMagnetic::CollectComplete() {
    --_currentCoinCollect;
    if (_currentCoinCollect <= 0) {
        _currentCoinCollect = 0;
        if (Engine::GameObject* e = magnetEffect.Get()) e->SetActive(false);
    }
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterMagnetic, "CharacterMagnetic") {
    using GamePlay::Characters::CharacterMagnetic;
    r.Field("magnetic", &CharacterMagnetic::magnetic)
        .Field("magnetEffect", &CharacterMagnetic::magnetEffect)
        .Method("ActiveMagnetic", &CharacterMagnetic::ActiveMagnetic)
        .Method("SetCollectCoin", &CharacterMagnetic::SetCollectCoin)
        .Method("CollectComplete", &CharacterMagnetic::CollectComplete);
}
