/*
 * Drives a part's local height between two values with a chain of tweens. Start puts the part at
 * its lower setting and calls MoveUp; MoveUp and MoveDown each give Stroke their own height, times
 * and clip, and name the other as the follow-up. The cycle goes on until OnDestroy kills the
 * stroke or the part is gone.
 */
#include "game/level_objects/moving_spike.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

void MovingSpike::Start() {
    // Sets x and z to 0 as well, so the part has to sit on its parent's local y axis.
    if (Engine::GameObject* part = spike.Get()) part->transform().SetLocalPosition({0, start, 0});
    MoveUp();
}

void MovingSpike::OnDestroy() { _stroke.Kill(); }

// With the default values a full cycle is 1 s of rest, 0.2 s up, 1 s of rest and 0.6 s down, 2.8 s
// in all.
void MovingSpike::MoveUp() { Stroke(end, timeUp, delayUp, up, &MovingSpike::MoveDown); }

void MovingSpike::MoveDown() { Stroke(start, timeDown, delayDown, down, &MovingSpike::MoveUp); }

void MovingSpike::Stroke(float height, float duration, float delay, const Sound::ClipPtr& clip,
                         void (MovingSpike::*next)()) {
    Engine::GameObject* part = spike.Get();
    // With no part nothing is chained, so the cycle does not start.
    if (!part) return;
    Engine::Transform* t = &part->transform();
    Engine::Ref<MovingSpike> self = SelfRef<MovingSpike>();
    // Slow start, fast finish: the spike seems to gather itself and then strike.
    _stroke = Engine::Tween::To([t] { return t->localPosition().y; },
                                [t](float y) {
                                    // Reads the position back each time so that only y changes.
                                    Engine::Vec3 p = t->localPosition();
                                    p.y = y;
                                    t->SetLocalPosition(p);
                                },
                                height, duration)
                  .SetEase(Engine::Ease::InExpo)
                  .SetDelay(delay)
                  .SetTarget(t, part->Lifetime())
                  .OnStart([self, clip] {
                      MovingSpike* s = self.Get();
                      // Either stroke may lack a clip, and the audio player may be absent; the
                      // stroke then runs silently.
                      if (s && clip) {
                          if (Sound::SimpleAudio* audio = s->simpleAudio.Get()) audio->Play(clip);
                      }
                  })
                  .OnComplete([self, next] {
                      // next is a pointer to a member function, called only if the component still
                      // exists when the stroke ends.
                      if (MovingSpike* s = self.Get()) (s->*next)();
                  });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::MovingSpike, "MovingSpike") {
    using GamePlay::MovingSpike;
    r.Field("spike", &MovingSpike::spike, {.required = true})
        .Field("start", &MovingSpike::start)
        .Field("end", &MovingSpike::end)
        .Field("timeUp", &MovingSpike::timeUp, {.min = 0.01})
        .Field("timeDown", &MovingSpike::timeDown, {.min = 0.01})
        .Field("delayUp", &MovingSpike::delayUp, {.min = 0})
        .Field("delayDown", &MovingSpike::delayDown, {.min = 0})
        .Field("simpleAudio", &MovingSpike::simpleAudio)
        .Field("up", &MovingSpike::up)
        .Field("down", &MovingSpike::down);
}
