/*
 * Plays a spawn effect as a coroutine: it runs the start callback, activates the effect object,
 * waits until that object is inactive or gone, and then runs the finish callback.
 */
#include "game/level_play/check_point.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"

namespace GamePlay {

void CheckPoint::StartSpawnEffect(std::function<void()> start, std::function<void()> finish) {
    SpawnEffect(std::move(start), std::move(finish)).BindTo(*this);
}

Engine::Task CheckPoint::SpawnEffect(std::function<void()> start, std::function<void()> finish) {
    if (start) start();
    Engine::Ref<Engine::GameObject> effect = spawnEffect;
    // Activation has to come before the wait, since an effect still inactive would count as
    // finished at once.
    if (Engine::GameObject* e = effect.Get()) e->SetActive(true);
    // A missing (or destroyed) effect object counts as finished.
    auto effectDone = [effect] {
        Engine::GameObject* e = effect.Get();
        return !e || !e->activeSelf();
    };
    co_await Engine::WaitUntil(effectDone);
    if (finish) finish();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::CheckPoint, "CheckPoint") { r.Field("spawnEffect", &GamePlay::CheckPoint::spawnEffect); }
