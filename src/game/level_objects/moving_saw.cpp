/*
 * Runs a blade back and forth along a list of points as a chain of tweens. Start places the blade
 * and calls AutoMove, which walks forward with Move and then hands over to AutoReserveMove, which
 * walks back with ReserveMove and hands over again. The end of each leg starts the next one. _leg
 * keeps the newest tween so that OnDestroy can kill it.
 */
#include "game/level_objects/moving_saw.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GamePlay {

// The index must lie within points; a point whose object is gone counts as the world origin.
Engine::Vec2 MovingSaw::PointAt(int index) const {
    Engine::GameObject* p = points[size_t(index)].Get();
    return p ? p->transform().position().xy() : Engine::Vec2{};
}

void MovingSaw::Init() {
    _currentPoint = 0;
    if (points.size() < 2) return;
    if (Engine::GameObject* blade = saw.Get()) {
        Engine::Vec2 a = PointAt(0), b = PointAt(1);
        // One radius in from the first point, which is also where the way back ends, so every lap
        // starts from the same place.
        blade->transform().SetPosition(a + (b - a).Normalized() * sawRadius);
    }
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        std::vector<Engine::Vec2> track;
        for (size_t i = 0; i < points.size(); ++i) track.push_back(PointAt(int(i)));
        line->useWorldSpace = true;
        line->SetPositions(std::move(track));
    }
}

void MovingSaw::Start() {
    Init();
    AutoMove();
}

void MovingSaw::OnDestroy() { _leg.Kill(); }

void MovingSaw::AutoMove() {
    // The callbacks hold a checked reference, so a leg that ends after this component is gone
    // starts nothing.
    Engine::Ref<MovingSaw> self = SelfRef<MovingSaw>();
    Move(false, [self] {
        if (MovingSaw* s = self.Get()) s->AutoReserveMove();
    });
}

void MovingSaw::AutoReserveMove() {
    Engine::Ref<MovingSaw> self = SelfRef<MovingSaw>();
    ReserveMove(false, [self] {
        if (MovingSaw* s = self.Get()) s->AutoMove();
    });
}

void MovingSaw::Move(bool ignoreTimeScale, std::function<void()> onComplete) {
    if (_currentPoint >= int(points.size()) - 1) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<MovingSaw> self = SelfRef<MovingSaw>();
    const int from = _currentPoint;
    // Advanced before the leg starts, so during a leg _currentPoint is the point ahead, and when
    // the leg ends the next Move sees the point just reached. With three points it goes 0, 1, 2,
    // and at 2 onComplete runs.
    ++_currentPoint;
    Leg(from, _currentPoint, ignoreTimeScale, [self, ignoreTimeScale, onComplete] {
        if (MovingSaw* s = self.Get()) s->Move(ignoreTimeScale, onComplete);
    });
}

void MovingSaw::ReserveMove(bool ignoreTimeScale, std::function<void()> onComplete) {
    // Mirror of Move: from point 2 it goes 1, 0, and at 0 onComplete runs.
    if (_currentPoint <= 0) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<MovingSaw> self = SelfRef<MovingSaw>();
    const int from = _currentPoint;
    --_currentPoint;
    Leg(from, _currentPoint, ignoreTimeScale, [self, ignoreTimeScale, onComplete] {
        if (MovingSaw* s = self.Get()) s->ReserveMove(ignoreTimeScale, onComplete);
    });
}

void MovingSaw::Leg(int from, int to, bool ignoreTimeScale, std::function<void()> next) {
    Engine::GameObject* blade = saw.Get();
    // With no blade there is no tween and next is not called, so the chain stops here.
    if (!blade) return;
    const Engine::Vec2 a = PointAt(from), b = PointAt(to);
    // The rim, not the centre, reaches the point: on a bent track the blade cuts the corner.
    const Engine::Vec2 target = b - (b - a).Normalized() * sawRadius;
    // Timed by the distance between the points, not by the blade's own path: points 5 units apart
    // at speed 2 take 2.5 s, though with a radius of 0.8 the first leg runs only from 0.8 to 4.2.
    // The floor keeps a zero speed from dividing by zero.
    const float duration = (b - a).Length() / std::max(speed, 0.001f);
    Engine::Transform* t = &blade->transform();
    _leg = Engine::Tween::To([t] { return t->position().xy(); }, [t](Engine::Vec2 p) { t->SetPosition(p); },
                             target, duration)
               .SetEase(Engine::Ease::Linear)
               .SetDelay(delay)
               .SetUpdate(ignoreTimeScale)
               .SetTarget(t, blade->Lifetime())
               .OnComplete(std::move(next));
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::MovingSaw, "MovingSaw") {
    using GamePlay::MovingSaw;
    r.Field("saw", &MovingSaw::saw, {.required = true})
        .Field("sawRadius", &MovingSaw::sawRadius, {.min = 0})
        .Field("lineRenderer", &MovingSaw::lineRenderer)
        .Field("speed", &MovingSaw::speed, {.min = 0.01})
        .Field("delay", &MovingSaw::delay, {.min = 0})
        .Field("points", &MovingSaw::points, {.required = true, .minCount = 2});
}
