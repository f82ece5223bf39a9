/*
 * Runs an endless down-and-up cycle as a chain of tweens: each move's completion starts the
 * opposite one. Start puts the body at the top, binds the relay's enter event to Hit and lays the
 * thread before the first descent. While a move runs, its updates drag the thread's lower end
 * along with the body.
 */
#include "game/level_objects/spider.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

// A negative index becomes huge as size_t and fails the bounds check too; a missing point gives a
// default Vec2.
Engine::Vec2 Spider::PointAt(int index) const {
    Engine::GameObject* p = size_t(index) < points.size() ? points[size_t(index)].Get() : nullptr;
    return p ? p->transform().position().xy() : Engine::Vec2{};
}

void Spider::Init() {
    Engine::LineRenderer* line = lineRenderer.Get();
    Engine::GameObject* body = target.Get();
    if (!line || !body) return;
    line->useWorldSpace = true;
    // Lays both ends: point 0 is the hook, point 1 the body. Later updates rewrite point 1 alone,
    // so this has to run before the first move.
    line->SetPositions({PointAt(0), body->transform().position().xy()});
}

void Spider::Start() {
    for (auto& point : points) {
        // The points serve as position markers; PointAt still reads them while they are inactive.
        if (Engine::GameObject* p = point.Get()) p->SetActive(false);
    }
    if (Engine::GameObject* body = target.Get()) body->transform().SetPosition(PointAt(0));
    if (ChildrenTrigger* relay = trigger.Get()) {
        // The handler is held by the relay, so it keeps a Ref and looks the spider up at each call
        // instead of capturing this.
        Engine::Ref<Spider> self = SelfRef<Spider>();
        relay->onTriggerEnter = [self](const std::string&, Engine::GameObject* ball) {
            if (Spider* s = self.Get()) s->Hit(ball);
        };
    }
    Init();
    MoveDown();
}

void Spider::OnDestroy() { _move.Kill(); }

void Spider::MoveDown() { Move(1, &Spider::MoveUp); }

void Spider::MoveUp() { Move(0, &Spider::MoveDown); }

void Spider::Move(int toPoint, void (Spider::*next)()) {
    // Silent while it rests; the loop starts with the move.
    if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
    Engine::GameObject* body = target.Get();
    // With the body gone no tween is made, and the chain ends here.
    if (!body) return;
    Engine::Transform* t = &body->transform();
    Engine::Ref<Spider> self = SelfRef<Spider>();
    // The delay is the rest and comes before the motion. With both times at 1 s the spider leaves
    // the top at 1 s, reaches the bottom at 2 s, leaves it at 3 s and is back at 4 s.
    _move = Engine::Tween::To([t] { return t->position().xy(); }, [t](Engine::Vec2 p) { t->SetPosition(p); },
                              PointAt(toPoint), moveTime)
                .SetEase(Engine::Ease::Linear)
                .SetDelay(delayTime)
                .SetTarget(t, body->Lifetime())
                .OnStart([self] {
                    Spider* s = self.Get();
                    if (!s) return;
                    if (Sound::SimpleAudio* a = s->audio.Get()) a->Play(true);
                })
                .OnUpdate([self, t] {
                    Spider* s = self.Get();
                    if (!s) return;
                    if (Engine::LineRenderer* line = s->lineRenderer.Get()) line->SetPosition(1, t->position().xy());
                })
                .OnComplete([self, next] {
                    // The next move overwrites _move, so the handle refers to the current tween,
                    // the one OnDestroy has to kill.
                    if (Spider* s = self.Get()) (s->*next)();
                });
}

void Spider::Hit(Engine::GameObject* ball) {
    if (!ball) return;
    // Anything without a CharacterController is ignored.
    if (auto* controller = ball->GetComponent<Characters::CharacterController>()) {
        controller->Damage(hiddenCheckPoint.Get(), force, 1);
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Spider, "Spider") {
    using GamePlay::Spider;
    r.Field("target", &Spider::target, {.required = true})
        .Field("points", &Spider::points, {.required = true, .minCount = 2})
        .Field("lineRenderer", &Spider::lineRenderer)
        .Field("moveTime", &Spider::moveTime, {.min = 0.01})
        .Field("delayTime", &Spider::delayTime, {.min = 0})
        .Field("trigger", &Spider::trigger, {.required = true})
        .Field("hiddenCheckPoint", &Spider::hiddenCheckPoint, {.required = true})
        .Field("audio", &Spider::audio)
        .Field("force", &Spider::force);
}
