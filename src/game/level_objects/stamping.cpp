/*
 * Runs the two jaws in an endless chain of tweens: after firstDelay, AutoMove closes them and
 * AutoReserveMove opens them, each passing the other as its stroke's completion. Both directions
 * go through Stroke, which mirrors one x position onto the two jaws. The callbacks hold a Ref to
 * the component, so one that fires after it is gone does nothing and the chain ends.
 */
#include "game/level_objects/stamping.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

void Stamping::OnvalueChange() {
    // With distance 1 and DELTA 0.85 the jaws stand at x -1.85 and 1.85. This sets y and z to 0 as
    // well, while the strokes change x only.
    if (Engine::GameObject* l = left.Get()) l->transform().SetLocalPosition({-distance - DELTA, 0, 0});
    if (Engine::GameObject* r = right.Get()) r->transform().SetLocalPosition({distance + DELTA, 0, 0});
}

void Stamping::Start() {
    OnvalueChange();
    Engine::Ref<Stamping> self = SelfRef<Stamping>();
    // The level's first wait sets the jaws' phase against the level's start.
    _first = Engine::Tween::Sequence().AppendInterval(firstDelay).AppendCallback([self] {
        if (Stamping* s = self.Get()) s->AutoMove();
    });
}

void Stamping::OnDestroy() {
    _first.Kill();
    _left.Kill();
    _right.Kill();
}

// One full cycle is two rests and two strokes: with delay 1 and duration 0.2 that is 2 * (1 + 0.2)
// = 2.4 seconds.
void Stamping::AutoMove() {
    Engine::Ref<Stamping> self = SelfRef<Stamping>();
    Move(delay, [self] {
        if (Stamping* s = self.Get()) s->AutoReserveMove();
    });
}

void Stamping::AutoReserveMove() {
    Engine::Ref<Stamping> self = SelfRef<Stamping>();
    ReserveMove(delay, [self] {
        if (Stamping* s = self.Get()) s->AutoMove();
    });
}

// Closing ends with the left jaw at -0.85 and the right at 0.85, so each travels exactly distance.
void Stamping::Move(float wait, std::function<void()> complete) { Stroke(-DELTA, wait, on, std::move(complete)); }

void Stamping::ReserveMove(float wait, std::function<void()> complete) {
    // Must stay equal to the open pose in OnvalueChange, or the first cycle would differ from the
    // later ones.
    Stroke(-distance - DELTA, wait, off, std::move(complete));
}

Engine::TweenHandle Stamping::JawTween(Engine::GameObject* jaw, float x, float wait) {
    // The lambdas keep this raw pointer, so the tween is tied to the jaw's lifetime below.
    Engine::Transform* t = &jaw->transform();
    return Engine::Tween::To([t] { return t->localPosition().x; },
                             [t](float v) {
                                 Engine::Vec3 p = t->localPosition();
                                 p.x = v;
                                 t->SetLocalPosition(p);
                             },
                             x, duration)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(wait)
        .SetTarget(t, jaw->Lifetime());
}

void Stamping::Stroke(float leftX, float wait, const Sound::ClipPtr& clip, std::function<void()> complete) {
    Engine::GameObject* l = left.Get();
    Engine::GameObject* r = right.Get();
    // Without both jaws no tween starts and complete is not called, which also ends the automatic
    // cycle.
    if (!l || !r) return;
    Engine::Ref<Stamping> self = SelfRef<Stamping>();
    _right = JawTween(r, -leftX, wait);
    // The left jaw leads: its start plays the sound and its end starts the next stroke.
    _left = JawTween(l, leftX, wait)
                .OnStart([self, clip] {
                    Stamping* s = self.Get();
                    if (!s || !clip) return;
                    if (Sound::SimpleAudio* a = s->audio.Get()) a->Play(clip);
                })
                .OnComplete(std::move(complete));
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Stamping, "Stamping") {
    using GamePlay::Stamping;
    // The minimum duration keeps time passing in each stroke even when delay is 0; otherwise the
    // strokes would chain without a pause.
    r.Field("left", &Stamping::left, {.required = true})
        .Field("right", &Stamping::right, {.required = true})
        .Field("distance", &Stamping::distance, {.min = 0})
        .Field("duration", &Stamping::duration, {.min = 0.01})
        .Field("delay", &Stamping::delay, {.min = 0})
        .Field("firstDelay", &Stamping::firstDelay, {.min = 0})
        .Field("audio", &Stamping::audio)
        .Field("on", &Stamping::on)
        .Field("off", &Stamping::off);
}
