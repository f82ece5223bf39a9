/*
 * Runs a coroutine that waits a random time, checks its host again and has Burst place one effect,
 * with sound for the early ones only.
 */
#include "game/ui/firework_show.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/audio/simple_audio.h"

namespace UIController {

Engine::Task FireworkShow::Run(Engine::GameObject& host, const Engine::Prefab& firework) {
    _count = 0;
    while (!_stopped && host.activeInHierarchy()) {
        co_await Engine::Delay(Engine::Random::Range(WAIT_MIN, WAIT_MAX));
        // The host may have been hidden during the wait, and no effect should appear after that.
        if (!host.activeInHierarchy()) co_return;
        ++_count;
        // The count is raised first, so bursts 1 to 5 play their sound and the sixth is silent.
        Burst(firework, _count <= SOUNDED_BURSTS);
    }
}

void FireworkShow::Burst(const Engine::Prefab& firework, bool withSound) {
    if (!firework) return;
    const Engine::Vec3 at{Engine::Random::Range(-10.0f, 10.0f), Engine::Random::Range(2.0f, 6.0f), 100.0f};
    Engine::GameObject* effect = firework.Instantiate(nullptr, at);
    if (!effect || !withSound) return;
    if (auto* audio = effect->GetComponentInChildren<Sound::SimpleAudio>()) audio->Play(false);
}

}  // namespace UIController
