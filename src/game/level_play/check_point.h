#pragma once
// CheckPoint: a place in the level where a dead ball comes back. Its own position is the revival position;
// its spawn effect object plays while the ball reappears and switches itself off when it is done.
#include <functional>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class CheckPoint : public Engine::Component {
public:
    // Configured: inactive while idle; switches itself off once its effect has played.
    Engine::Ref<Engine::GameObject> spawnEffect;

    // Runs start, switches the spawn effect on and, once the effect object has switched itself off, runs
    // finish. Returns at once.
    void StartSpawnEffect(std::function<void()> start = {}, std::function<void()> finish = {});

private:
    Engine::Task SpawnEffect(std::function<void()> start, std::function<void()> finish);
};

}  // namespace GamePlay
