#pragma once
// CoinCollector: the floating "+N" of the level's coins. Each coin the level counts (GamePlay::LevelCoins,
// which keeps the run's total) shows a short "+N" that floats up and fades where the coin was.
#include <cstdint>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/math.h"
#include "engine/core/event.h"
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

    // Adds value to the level's total (LevelCoins); the "+value" follows from its announcement.
    void Collect(int64_t value, Engine::Vec3 position);
    // The level's total so far.
    int64_t total() const;

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "CoinCollector"; }

private:
    // Shows "+value" floating up from the world position.
    void ShowCollected(int64_t value, Engine::Vec3 position);

    Engine::ListenerId _listener = 0;
};

}  // namespace GamePlay
