/*
 * A landing acts in two steps: CollisionEnter pushes the ball at once, and the Launch coroutine
 * moves the visible part and plays the sound after PUNCH_DELAY. Both steps share _punch and finish
 * the running bounce before going on, so a new bounce starts from the rest position and not from
 * halfway through the last one.
 */
#include "game/level_objects/spring.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

void Spring::OnDestroy() { _punch.Kill(); }

void Spring::CollisionEnter(const std::string&, Engine::GameObject* triggerObject) {
    // Whatever lands, the spring snaps back to rest first.
    _punch.Kill(true);
    if (!triggerObject) return;
    auto* ball = triggerObject->GetComponent<Characters::CharacterController>();
    if (!ball) return;
    ball->AddForce(force);
    // The task outlives this call and later reads obj, _punch and audio, so it is bound to this
    // component.
    Launch().BindTo(*this);
}

Engine::Task Spring::Launch() {
    co_await Engine::Delay(PUNCH_DELAY);
    // Looked up only after the wait, since the part may be gone by then; the sound below plays
    // either way.
    Engine::GameObject* part = obj.Get();
    if (part) {
        // A landing in the meantime already snapped the last bounce; two bounces never run together.
        _punch.Kill(true);
        Engine::Transform* t = &part->transform();
        _punch = Engine::Tween::Punch([t] { return t->localPosition(); }, [t](Engine::Vec3 p) { t->SetLocalPosition(p); },
                                      Engine::Vec3{0, -PUNCH_DEPTH, 0}, PUNCH_SECONDS, 10, 1)
                     .SetEase(Engine::Ease::OutBounce)
                     .SetTarget(t, part->Lifetime());
    }
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Spring, "Spring") {
    using GamePlay::Spring;
    r.Field("force", &Spring::force)
        .Field("obj", &Spring::obj, {.required = true})
        .Field("audio", &Spring::audio)
        .Method("CollisionEnter", &Spring::CollisionEnter);
}
