#pragma once
// CoinController: the coin counter of the menu and of every level. It shows the stored coins and follows
// every change of them in the player record, counting the displayed amount up or down to the new value (the
// displayed amount trails the stored one while it counts). Earning through IncreaseCoin also flies coins from
// a source to the counter's icon first. In a level it also shows the coins picked up so far in the run.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace UserDataModel {
struct AmountChange;
}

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
    // Optional: "+N", the coins picked up in the current level run (hidden while there are none).
    Engine::Ref<Engine::Text> levelCoinText;

    // Shows the stored coins at once (also done whenever the counter is enabled).
    void UpdateCoin();
    // Spends value coins through the player record (logged for analytics); the counter counts down.
    // Callers check the balance first. Works whether or not a counter is on screen.
    static void DecreaseCoin(int64_t value);
    // Earns value coins through the player record (logged for analytics). The counter on screen, if any,
    // flies coins from around `target` (none when null) to its icon, then counts up; callback (may be empty)
    // runs when the count has finished, or at once when no counter is on screen.
    static void IncreaseCoin(Engine::RectTransform* target, int64_t value, Action callback = {});

    int64_t currentCoin() const { return _currentCoin; }
    // How many coins fly for an amount: 8 up to 99, 20 up to 999, 30 from 1000.
    static int FlyingCoinCount(int64_t value);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "CoinController"; }

private:
    // An IncreaseCoin in progress: its flight source and callback, taken by the counter that hears the change.
    struct Earning {
        Engine::RectTransform* target = nullptr;
        Action callback;
        bool taken = false;
    };
    static inline Earning* _earning = nullptr;

    void OnCoinChanged(const UserDataModel::AmountChange& change);
    void ShowLevelCoins();
    Engine::Task IncreaseCoinRoutine(Engine::Ref<Engine::RectTransform> target, int64_t value, Action callback);
    void SpawnFlyingCoins(Engine::RectTransform& source, int count);
    // Tweens the displayed amount from whatever it shows when the tween starts to newValue.
    void CountTo(int64_t newValue, Action callback);
    void ShowCoin();

    int64_t _currentCoin = 0;
    Engine::ListenerId _coinListener = 0;
    Engine::ListenerId _levelCoinListener = 0;
};

}  // namespace UIController
