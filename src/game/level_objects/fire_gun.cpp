#include "game/level_objects/fire_gun.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

// addForce is set along the gun (forward, across), so a gun turned in the level pushes away along its flame.
void FireGun::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    DamageTarget(triggerObject, transform().TransformDirection(addForce));
}

void FireGun::Start() { Rest(delayStart + delay); }

void FireGun::OnDestroy() { _wait.Kill(); }

void FireGun::Rest(float seconds) {
    Engine::Ref<FireGun> self = SelfRef<FireGun>();
    // The wait is tied to the gun's object and ends with it.
    _wait = Engine::Tween::Sequence().AppendInterval(seconds).AppendCallback([self] {
        if (FireGun* g = self.Get()) g->Fire();
    });
    _wait.SetTarget(this, gameObject().Lifetime());
}

void FireGun::Fire() {
    GunFigure* figure = animation.Get();
    if (!figure) return;
    ++_shots;
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
    auto entry = figure->AnimationState().SetAnimation(0, anim, false);
    if (!entry) return;
    Engine::Ref<FireGun> self = SelfRef<FireGun>();
    entry->complete.AddListener([self](Engine::TrackEntry&) {
        if (FireGun* g = self.Get()) g->Rest(g->delay);
    });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::FireGun, "FireGun") {
    using GamePlay::FireGun;
    GamePlay::DamageObject::RegisterFields(r);
    r.Field("delayStart", &FireGun::delayStart, {.min = 0})
        .Field("delay", &FireGun::delay, {.min = 0})
        .Field("animation", &FireGun::animation, {.required = true})
        .Field("anim", &FireGun::anim, {.required = true})
        .Field("audio", &FireGun::audio)
        .Method("TriggerEnter", &FireGun::TriggerEnter);
}
