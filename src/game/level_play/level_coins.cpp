/*
 * Keeps the coin total in a component reached through one static reference: collecting creates the
 * holder on demand, while reading never does.
 */
#include "game/level_play/level_coins.h"

#include "engine/core/game_object.h"

namespace GamePlay {

namespace {
constexpr const char* HOLDER_NAME = "Level Coins";
}

int64_t LevelCoins::Total() {
    const LevelCoins* coins = _current.Get();
    return coins ? coins->_total : 0;
}

LevelCoins& LevelCoins::OfActiveScene() {
    if (LevelCoins* coins = _current.Get()) return *coins;
    // Gone with the last scene (or never made): this scene's run starts now.
    LevelCoins* coins = Engine::GameObject::Create(HOLDER_NAME)->AddComponent<LevelCoins>();
    // Without this store each coin would make a new holder, and Total() would stay 0.
    _current = coins->SelfRef<LevelCoins>();
    return *coins;
}

void LevelCoins::Collect(int64_t value, Engine::Vec3 position) {
    OfActiveScene()._total += value;
    collected().Invoke(value, position);
}

Engine::Event<int64_t, Engine::Vec3>& LevelCoins::collected() {
    // Shared by all holders, so subscriptions are not tied to one scene's total.
    static Engine::Event<int64_t, Engine::Vec3> event;
    return event;
}

}  // namespace GamePlay
