/*
 * Shows a coin amount that follows the player record. DecreaseCoin and IncreaseCoin never touch
 * the display: they change the record, and the change event brings the amount back to
 * OnCoinChanged. That method either starts a plain count or, when an IncreaseCoin is in progress,
 * takes over its source and callback for a flight followed by a count. The two sides meet only
 * through the static _earning pointer, so the listener has to run inside the UpdateCoin call that
 * IncreaseCoin makes.
 */
#include "game/ui/coin_controller.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/level_play/level_coins.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/analytics_log_event.h"

namespace UIController {

using Engine::Ease;
using UserDataModel::UserDataController;
using Vantor::Services::AnalyticsLogEvent;

// The bounds are tested from the smallest up, so 99 gives 8 coins, 100 is the first amount with 20
// and 1000 the first with 30. Zero and negative amounts fall into the first case.
int CoinController::FlyingCoinCount(int64_t value) {
    if (value <= 99) return 8;
    if (value <= 999) return 20;
    return 30;
}

void CoinController::ShowCoin() {
    if (Engine::Text* t = coinText.Get()) t->SetText(std::to_string(_currentCoin));
}

// A listener id of zero means not registered, which keeps a repeated enable from adding a second
// listener. The listeners hold a Ref and look the counter up at each event, so an event that no
// longer finds it does nothing.
void CoinController::OnEnable() {
    Engine::Ref<CoinController> self = SelfRef<CoinController>();
    if (!_coinListener) {
        _coinListener = UserDataController::coinChanged().AddListener([self](const UserDataModel::AmountChange& change) {
            if (CoinController* c = self.Get()) c->OnCoinChanged(change);
        });
    }
    if (!_levelCoinListener) {
        _levelCoinListener = GamePlay::LevelCoins::collected().AddListener([self](int64_t, Engine::Vec3) {
            if (CoinController* c = self.Get()) c->ShowLevelCoins();
        });
    }
    // Changes made while the counter was disabled were not heard, so both amounts are read afresh.
    UpdateCoin();
    ShowLevelCoins();
}

void CoinController::OnDisable() {
    UserDataController::coinChanged().RemoveListener(_coinListener);
    GamePlay::LevelCoins::collected().RemoveListener(_levelCoinListener);
    // The ids must go back to zero, or the checks in OnEnable would skip registration and the
    // counter would stay deaf after its next enable.
    _coinListener = _levelCoinListener = 0;
}

void CoinController::UpdateCoin() {
    _currentCoin = UserDataController::GetCurrentCoin();
    ShowCoin();
}

// The label is optional. It is hidden at a total of zero, and a total of 12 reads "+12".
void CoinController::ShowLevelCoins() {
    Engine::Text* t = levelCoinText.Get();
    if (!t) return;
    const int64_t total = GamePlay::LevelCoins::Total();
    t->gameObject().SetActive(total > 0);
    std::string text = std::to_string(total);
    t->SetText(text.insert(0, 1, '+'));
}

// Takes the amount spent as a positive number: a price of 50 reaches both the log and the record
// as -50.
void CoinController::DecreaseCoin(int64_t value) {
    AnalyticsLogEvent::LogCoinUsedEvent(-value);
    UserDataController::UpdateCoin(-value);
}

// The earning lives on this stack frame and is reachable through _earning only while the record is
// being updated. A counter that hears the change marks it taken and moves the callback out;
// otherwise the callback runs here at the end.
void CoinController::IncreaseCoin(Engine::RectTransform* target, int64_t value, Action callback) {
    Earning earning{target, std::move(callback)};
    {
        // Offered to the counter that hears this change, and to no later one (even if a listener throws).
        struct Offer {
            // Keeps the previous offer, so an IncreaseCoin called from a listener of another one
            // puts the outer offer back when it ends.
            Earning* outer;
            explicit Offer(Earning* e) : outer(_earning) { _earning = e; }
            ~Offer() { _earning = outer; }
        } offer(&earning);
        UserDataController::UpdateCoin(value);
    }
    AnalyticsLogEvent::LogCoinEarnEvent(value);
    // The taken flag decides, because a std::function that has been moved from is not guaranteed
    // to be empty.
    if (!earning.taken && earning.callback) earning.callback();  // no counter on screen
}

void CoinController::OnCoinChanged(const UserDataModel::AmountChange& change) {
    if (!IsRegisteredInstance()) return;  // a duplicate waiting for its removal
    if (_earning && !_earning->taken) {
        // Set before the callback is moved out, so IncreaseCoin will not run it as well, and a
        // further change heard during the same call gets a plain count instead of a second flight.
        _earning->taken = true;
        Engine::Ref<Engine::RectTransform> target;
        if (_earning->target) target = _earning->target->SelfRef<Engine::RectTransform>();
        IncreaseCoinRoutine(target, change.requested, std::move(_earning->callback)).BindTo(*this);
        return;
    }
    CountTo(_currentCoin + change.requested, {});
}

// Both parameters are taken by value because the coroutine runs on after its caller has returned.
// With a source, an earning of 250 sends 20 coins, waits the 1.5 seconds of their trip and then
// counts for 0.5, so the callback comes after about two seconds. Without a source the count starts
// at once.
Engine::Task CoinController::IncreaseCoinRoutine(Engine::Ref<Engine::RectTransform> target, int64_t value,
                                                 Action callback) {
    const int64_t newValue = _currentCoin + value;
    if (Engine::RectTransform* source = target.Get()) {
        SpawnFlyingCoins(*source, FlyingCoinCount(value));
        co_await Engine::Delay(FLY_DURATION);
    }
    CountTo(newValue, std::move(callback));
}

// Returning early, with no prefab or a failed instantiation, only drops the show:
// IncreaseCoinRoutine still waits and counts.
void CoinController::SpawnFlyingCoins(Engine::RectTransform& source, int count) {
    if (!coinPrefab) {
        spdlog::warn("CoinController '{}': no coinPrefab, no coins fly", name());
        return;
    }
    Engine::GameObject* parent = coinContainer ? &coinContainer->gameObject() : &gameObject();
    source.ApplyLayout();
    const Engine::Vec3 start = source.transform().position();
    // Without an icon the end stays at the source, and the scattered coins just draw together
    // there.
    Engine::Vec3 end = start;
    if (Engine::RectTransform* icon = coinTarget.Get()) {
        icon->ApplyLayout();
        end = icon->transform().position();
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* coin = coinPrefab.Instantiate(parent);
        if (!coin) return;
        Engine::RectTransform::Of(*coin);
        // Each axis gets its own random factor, so the coins start inside a square around the
        // source: a factor of 0.5 puts a coin 54 units off centre.
        const float rx = Engine::Random::Range(-1.0f, 1.0f), ry = Engine::Random::Range(-1.0f, 1.0f);
        Engine::Transform* t = &coin->transform();
        t->SetPosition(start + Engine::Vec3{rx * SPREAD_UNIT, ry * SPREAD_UNIT, 0});

        Engine::Ref<Engine::GameObject> weakCoin = coin->SelfRef();
        // The two axes run as separate tweens with different eases, which bends the path: x first
        // swings back a little, y simply speeds up. Each setter reads the position again and
        // changes its own axis only, so neither undoes the other. The lambdas use the raw pointer
        // t, so these tweens must not outlive the coin.
        Engine::Tween::To([t] { return t->position().x; },
                          [t](float x) {
                              Engine::Vec3 p = t->position();
                              p.x = x;
                              t->SetPosition(p);
                          },
                          end.x, FLY_DURATION)
            .SetEase(Ease::InBack)
            .SetTarget(t, coin->Lifetime())
            .OnComplete([weakCoin] {
                // Only the x tween removes the coin; y and the fade have the same duration, so
                // they need no cleanup of their own.
                if (Engine::GameObject* c = weakCoin.Get()) Engine::Destroy(c);
            });
        Engine::Tween::To([t] { return t->position().y; },
                          [t](float y) {
                              Engine::Vec3 p = t->position();
                              p.y = y;
                              t->SetPosition(p);
                          },
                          end.y, FLY_DURATION)
            .SetEase(Ease::InQuad)
            .SetTarget(t, coin->Lifetime());
        if (auto* image = coin->GetComponentInChildren<Engine::Graphic>()) {
            Engine::UITweens::FadeTo(*image, 0, FLY_DURATION).SetEase(Ease::Linear);
        }
    }
}

// The tween runs over a progress from 0 to 1 and not over the amount, because a float cannot hold
// every whole number above about 16 million. From 100 to 250, a progress of 0.4 gives 100 + 150 *
// 0.4 = 160.
void CoinController::CountTo(int64_t newValue, Action callback) {
    struct Count {
        bool started = false;
        int64_t from = 0;
        float progress = 0;
    };
    // Shared between the getter and the setter, which both go on using it after this method has
    // returned.
    auto count = std::make_shared<Count>();
    Engine::Ref<CoinController> self = SelfRef<CoinController>();
    Engine::Tween::To([count] { return count->progress; },
                      [count, self, newValue](float p) {
                          CoinController* c = self.Get();
                          if (!c) return;
                          if (!count->started) {
                              // Counts from what is on screen when the count starts (another may be running).
                              count->started = true;
                              count->from = c->_currentCoin;
                          }
                          count->progress = p;
                          const double span = static_cast<double>(newValue) - static_cast<double>(count->from);
                          c->_currentCoin = count->from + static_cast<int64_t>(std::llround(span * p));
                          c->ShowCoin();
                      },
                      1.0f, COUNT_DURATION)
        .SetEase(Ease::Linear)
        .SetTarget(this, Lifetime())
        .OnComplete([self, newValue, callback = std::move(callback)] {
            if (CoinController* c = self.Get()) {
                // Ends on the exact amount, whatever the last step rounded to.
                c->_currentCoin = newValue;
                c->ShowCoin();
            }
            // Kept outside the check above, so the caller's follow-up does not depend on the
            // counter still being found.
            if (callback) callback();
        });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::CoinController, "CoinController") {
    using UIController::CoinController;
    r.Field("coinText", &CoinController::coinText)
        .Field("coinContainer", &CoinController::coinContainer)
        .Field("coinTarget", &CoinController::coinTarget)
        .Field("coinPrefab", &CoinController::coinPrefab)
        .Field("levelCoinText", &CoinController::levelCoinText)
        .Method("UpdateCoin", &CoinController::UpdateCoin);
}
