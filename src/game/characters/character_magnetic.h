#pragma once
// CharacterMagnetic: the ball's coin magnet — the area that pulls coins in while magnet time runs, and the
// pull effect shown while at least one coin is on its way to the ball.
#include <cstdint>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace GamePlay::Characters {

class CharacterController;

class CharacterMagnetic : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> magnetic;
    Engine::Ref<Engine::GameObject> magnetEffect;

    void Init(CharacterController* controller);
    // The magnet area is active exactly when active is true.
    void ActiveMagnetic(bool active);
    // A coin has started flying to the ball.
    void SetCollectCoin();
    // A coin has arrived; surplus reports never take the count below zero.
    void CollectComplete();

    int32_t currentCoinCollect() const { return _currentCoinCollect; }
    CharacterController* controller() const { return _controller.Get(); }

private:
    int32_t _currentCoinCollect = 0;
    Engine::Ref<CharacterController> _controller;
};

}  // namespace GamePlay::Characters
