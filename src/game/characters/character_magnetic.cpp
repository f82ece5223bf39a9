/*
 * Switches the magnet area on request and counts the coins in flight, so that the pull effect
 * stays on until the last one has arrived.
 */
#include "game/characters/character_magnetic.h"

#include "engine/core/game_object.h"
#include "game/characters/character_controller.h"

namespace GamePlay::Characters {

void CharacterMagnetic::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

void CharacterMagnetic::ActiveMagnetic(bool active) {
    magnetic->SetActive(active);
}

void CharacterMagnetic::SetCollectCoin() {
    ++_currentCoinCollect;
    if (_currentCoinCollect > 0) {
        magnetEffect->SetActive(true);
    }
}

// With two coins in flight the first arrival leaves 1 and the effect stays; the second leaves 0
// and ends it. Resetting a negative count matters for the next coin: from -1 it would only reach
// 0, and its effect would not show.
void CharacterMagnetic::CollectComplete() {
    --_currentCoinCollect;
    if (_currentCoinCollect <= 0) {
        _currentCoinCollect = 0;
        magnetEffect->SetActive(false);
    }
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterMagnetic, "CharacterMagnetic") {
    using GamePlay::Characters::CharacterMagnetic;
    // Both are parts of the ball, required in content.
    r.Field("magnetic", &CharacterMagnetic::magnetic, {.required = true})
        .Field("magnetEffect", &CharacterMagnetic::magnetEffect, {.required = true})
        .Method("ActiveMagnetic", &CharacterMagnetic::ActiveMagnetic)
        .Method("SetCollectCoin", &CharacterMagnetic::SetCollectCoin)
        .Method("CollectComplete", &CharacterMagnetic::CollectComplete);
}
