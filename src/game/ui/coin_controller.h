#pragma once
// CoinController: the coin counter of the menu. It is the one place that both changes the player's coins and
// shows the change: it writes the record first, then flies coins to the counter's icon and counts the
// displayed amount up or down to the new value. The displayed amount trails the stored one while it counts.
#include <cstdint>
#include <functional>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class CoinController : public Vantor::Utilities::SingletonMonoBehavior<CoinController> {
public:
    using Action = std::function<void()>;

    static constexpr float COUNT_DURATION = 0.5f;  // the displayed amount's count, game time
    static constexpr float FLY_DURATION = 1.5f;    // each flying coin's trip, game time
    // The flying coins start within one world unit of the source in each direction. On the UI, one world
    // unit of the level camera (size 5: ten units over the 1080-unit reference height) is 108 canvas units.
    static constexpr float SPREAD_UNIT = 108.0f;

    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::RectTransform> coinContainer;  // parent of the flying coins
    Engine::Ref<Engine::RectTransform> coinTarget;     // the coin icon they fly to
    Engine::Prefab coinPrefab;                         // a flying coin: a UI image

    // Shows the stored coins at once.
    void UpdateCoin();
    // Spends value coins: stores the change and counts the display down. Callers check the balance first.
    void DecreaseCoin(int64_t value);
    // Earns value coins: stores them, flies coins from around `target` (none when null) to the icon, then
    // counts the display up; callback (may be empty) runs when the count has finished.
    void IncreaseCoin(Engine::RectTransform* target, int64_t value, Action callback = {});

    int64_t currentCoin() const { return _currentCoin; }
    // How many coins fly for an amount: 8 up to 99, 20 up to 999, 30 from 1000.
    static int FlyingCoinCount(int64_t value);

    std::string TypeName() const override { return "CoinController"; }

private:
    Engine::Task IncreaseCoinRoutine(Engine::Ref<Engine::RectTransform> target, int64_t value, Action callback);
    void SpawnFlyingCoins(Engine::RectTransform& source, int count);
    // Tweens the displayed amount from whatever it shows when the tween starts to newValue.
    void CountTo(int64_t newValue, Action callback);
    void ShowCoin();

    int64_t _currentCoin = 0;
};

}  // namespace UIController
