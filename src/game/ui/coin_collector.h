#pragma once
// CoinCollector: the coins picked up in the current level run. They reach the player's coins only when the
// level is won; a lost, restarted or abandoned level forfeits them (the total starts at 0 with every load of
// the level scene). Each pickup shows a short "+N" that floats up and fades where the coin was.
#include <cstdint>

#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class CoinCollector : public Vantor::Utilities::SingletonMonoBehavior<CoinCollector> {
public:
    static constexpr float FLOAT_DURATION = 1.0f;  // game time
    static constexpr float FLOAT_HEIGHT = 0.5f;    // world units

    // The floating amount: a world text (TextRenderer) or a UI Text.
    Engine::Prefab collectPrefab;
    Engine::Ref<Engine::GameObject> collectContainer;
    int64_t total = 0;

    // Adds value to the level's total and shows "+value" at the world position.
    void Collect(int64_t value, Engine::Vec3 position);

    std::string TypeName() const override { return "CoinCollector"; }
};

}  // namespace GamePlay
