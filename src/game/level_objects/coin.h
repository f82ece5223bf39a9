#pragma once
// Coin: paid into the level's coin count when a ball touches it. A ball's coin magnet draws it in instead:
// the coin homes in on the moving ball and is paid when it arrives, about half a second later.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Item {

class Coin : public Engine::Component {
public:
    static constexpr float FLY_DURATION = 0.5f;
    // What a coin pays on a level that has been beaten before.
    static constexpr int64_t REPLAY_VALUE = 1;

    // Configured: the collect effect (hidden until collected), the visible body, the pick-up sound (the
    // player's own clip).
    Engine::Ref<Engine::GameObject> effect;
    Engine::Ref<Engine::GameObject> icon;
    Engine::Ref<Sound::SimpleAudio> simpleAudio;

    // A ball tag: collected at once. Anything else is a ball's coin-magnet area, which draws the coin in.
    void TriggerWithObject(const std::string& triggerTag, Engine::GameObject* triggerObject);
    // Pays the coin (every time it runs), plays the sound, shows the effect and hides the body.
    void OnCollect();
    // COIN_VALUE_IN_GAME on a level not yet beaten (not below the player's current level), else REPLAY_VALUE.
    static int64_t CoinValue();

    bool isFlying() const { return _flying; }

private:
    void FlyTo(Engine::GameObject& magnetArea);

    // Drawn in by a magnet: further touches wait for the arrival, so the coin is paid once.
    bool _flying = false;
};

}  // namespace GamePlay::Item
