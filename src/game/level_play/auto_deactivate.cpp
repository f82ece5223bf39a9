/*
 * Restarts the particle emitters under an object whenever it is enabled, then counts time in
 * Update until the configured duration is over or no emitter is alive, and switches the object
 * off.
 */
#include "game/level_play/auto_deactivate.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_emitter.h"

namespace GamePlay {

void AutoDeactivate::OnEnable() {
    _elapsed = 0;
    for (auto* emitter : gameObject().GetComponentsInChildren<Engine::ParticleEmitter>()) {
        // Clearing first removes particles left from an earlier run.
        emitter->Clear();
        emitter->Play();
    }
}

bool AutoDeactivate::EffectsAlive() const {
    for (auto* emitter : gameObject().GetComponentsInChildren<Engine::ParticleEmitter>()) {
        if (emitter->IsAlive()) return true;
    }
    return false;
}

void AutoDeactivate::Update() {
    _elapsed += Engine::Time::deltaTime();
    // The _elapsed test keeps the particle wait from ending before any time has passed.
    bool done = duration > 0 ? _elapsed >= duration : (_elapsed > 0 && !EffectsAlive());
    if (done) gameObject().SetActive(false);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::AutoDeactivate, "AutoDeactivate") { r.Field("duration", &GamePlay::AutoDeactivate::duration, {.min = 0}); }
