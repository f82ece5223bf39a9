/*
 * Collects a coin, either at once when a player-tagged object touches it or after a timed flight
 * towards whatever else triggered it. Both ways end in OnCollect, which credits the value, plays
 * the sound and swaps the icon for the effect. _flying shuts out further triggers during the
 * flight and is cleared just before collection. The tween's callbacks share their state through
 * shared pointers, and refs to the coin and the magnet are checked on landing.
 */
#include "game/level_objects/coin.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"
#include "game/config/config.h"
#include "game/characters/magnetic_effect.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_coins.h"
#include "game/level_play/tag_manager.h"
#include "game/player_data/user_data_controller.h"

namespace GamePlay::Item {

namespace {

// The homing flight: the tween is restarted every update from where the coin is towards where the magnet
// is now, over the time that is left, so the coin arrives on time however the ball moves.
struct Flight {
    Engine::Ref<Engine::GameObject> target;
    Engine::Vec3 targetPosition;
    Engine::Vec3 segmentStart;
    float segmentBegin = 0;                     // flight clock when the current segment started
    float segmentDuration = Coin::FLY_DURATION;  // the time that was left then

    // Once the target is gone, its last known position is returned, so the flight can still finish
    // there.
    Engine::Vec3 Aim() {
        if (Engine::GameObject* t = target.Get()) targetPosition = t->transform().position();
        return targetPosition;
    }
};

}  // namespace

int64_t Coin::CoinValue() {
    const GamePlayController* level = GamePlayController::Instance();
    const int32_t played = level ? level->level : 0;
    // With the current level at 5, a coin in level 3 pays REPLAY_VALUE and one in level 5 pays the
    // full value. Without a level controller the level counts as 0.
    return played < UserDataModel::UserDataController::GetCurrentLevel() ? REPLAY_VALUE : Config::COIN_VALUE_IN_GAME;
}

void Coin::TriggerWithObject(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    // Stops a coin in flight from being collected early by a touch and then a second time on
    // landing.
    if (_flying) return;
    if (TagManager::IsPlayerTag(triggerTag)) {
        OnCollect();
        return;
    }
    if (triggerObject) FlyTo(*triggerObject);
}

void Coin::FlyTo(Engine::GameObject& magnetArea) {
    _flying = true;
    auto* magnet = magnetArea.GetComponent<Characters::MagneticEffect>();
    // Paired with SetCollectComplete when the flight lands. An object without a magnet component
    // still attracts the coin.
    if (magnet) magnet->SetCollectCoin();

    auto flight = std::make_shared<Flight>();
    flight->target = magnetArea.SelfRef();
    flight->targetPosition = magnetArea.transform().position();
    flight->segmentStart = transform().position();
    Engine::Transform* t = &transform();
    auto clock = std::make_shared<float>(0.0f);
    Engine::Ref<Coin> self = SelfRef<Coin>();
    Engine::Ref<Characters::MagneticEffect> owner =
        magnet ? magnet->SelfRef<Characters::MagneticEffect>() : Engine::Ref<Characters::MagneticEffect>();

    // The tweened value is a clock running linearly from 0 to FLY_DURATION, so each update
    // receives the elapsed time; the easing is applied by hand below.
    Engine::Tween::To([clock] { return *clock; },
                      [clock, flight, t](float now) {
                          *clock = now;
                          // For a one-second flight last updated at 0.4, the segment has 0.6 left.
                          // At 0.55, k is 0.15 / 0.6 = 0.25, and OutQuad moves the coin 0.4375 of
                          // the way from the segment's start to the aim.
                          const float k = std::min(1.0f, (now - flight->segmentBegin) / flight->segmentDuration);
                          const Engine::Vec3 aim = flight->Aim();
                          const Engine::Vec3 from = flight->segmentStart;
                          const float e = Engine::Easing::Evaluate(Engine::Ease::OutQuad, k);
                          Engine::Vec3 at = from + (aim - from) * e;
                          at.z = from.z;  // the coin keeps its depth
                          t->SetPosition(at);
                          const float left = FLY_DURATION - now;
                          // On the final update nothing is left; starting a segment then would
                          // give it zero length, and the division above relies on a positive one.
                          if (left > 0) {
                              flight->segmentStart = at;
                              flight->segmentBegin = now;
                              flight->segmentDuration = left;
                          }
                      },
                      FLY_DURATION, FLY_DURATION)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(t, gameObject().Lifetime())
        .OnComplete([self, owner] {
            // The magnet is told first, before the check on the coin can return early.
            if (Characters::MagneticEffect* m = owner.Get()) m->SetCollectComplete();
            Coin* coin = self.Get();
            if (!coin) return;
            coin->_flying = false;
            coin->OnCollect();
        });
}

void Coin::OnCollect() {
    LevelCoins::Collect(CoinValue(), transform().position());
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(false);
    if (Engine::GameObject* fx = effect.Get()) fx->SetActive(true);
    // Only the icon is switched off here; the coin's own object is left active.
    if (Engine::GameObject* body = icon.Get()) body->SetActive(false);
}

}  // namespace GamePlay::Item

TWINROLL_COMPONENT(GamePlay::Item::Coin, "Coin") {
    using GamePlay::Item::Coin;
    r.Field("effect", &Coin::effect)
        .Field("icon", &Coin::icon)
        .Field("simpleAudio", &Coin::simpleAudio)
        .Method("TriggerWithObject", &Coin::TriggerWithObject)
        .Method("OnCollect", &Coin::OnCollect);
}
