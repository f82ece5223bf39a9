/*
 * Moves the body one leg at a time: Move and ReserveMove shift CurrentPoint by one, start a tween
 * through Leg and call themselves again when it ends, until the track's end is reached and
 * onComplete runs. StopMove records the interrupted leg, and the next move in either direction
 * uses that record to choose its target and then clears it. Init must have built the points first;
 * Awake does so.
 */
#include "game/level_objects/base_moving_platform.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

Engine::Vec2 BaseMovingPlatform::PointAt(int index) const {
    Engine::GameObject* p = points[size_t(index)].Get();
    return p ? p->transform().position().xy() : Engine::Vec2{};
}

void BaseMovingPlatform::Awake() { Init(); }

void BaseMovingPlatform::OnDestroy() { _leg.Kill(); }

void BaseMovingPlatform::Init() {
    CurrentPoint = 0;
    // Cleared first so that a repeated Init does not append the same children twice.
    points.clear();
    if (Engine::GameObject* parent = pointParent.Get()) {
        for (Engine::GameObject* child : parent->children()) points.push_back(child->SelfRef());
    }
    if (!hasTrack()) {
        // The body stays where the designer put it and no line is drawn.
        spdlog::warn("{} on '{}': the track has {} point(s); the platform stays still", TypeName(),
                     gameObject().name, points.size());
        return;
    }
    if (Engine::GameObject* body = platform.Get()) body->transform().SetPosition(PointAt(0));
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        std::vector<Engine::Vec2> track;
        for (size_t i = 0; i < points.size(); ++i) track.push_back(PointAt(int(i)));
        line->useWorldSpace = true;
        line->SetPositions(std::move(track));
    }
}

void BaseMovingPlatform::StopMove() {
    // Recorded before the kill, while the leg still counts as active. Stopped between points 1 and
    // 2 going forward, _legFrom is 1 and CurrentPoint is 2: Move steps back to 1 and heads for 2
    // again, while ReserveMove leaves 2 and heads for 1.
    if (_leg.IsActive()) {
        _stoppedFrom = _legFrom;
        _stoppedForward = CurrentPoint > _legFrom;
    }
    _leg.Kill();
}

void BaseMovingPlatform::Move(bool ignoreTimeScale, std::function<void()> onComplete) {
    // Stopped part-way along a forward leg: that leg is not done yet (otherwise a second rider arriving
    // mid-leg would leave the platform stuck where it is).
    if (_stoppedFrom >= 0 && _stoppedForward) CurrentPoint = _stoppedFrom;
    _stoppedFrom = -1;
    // With three points a move from the first runs 0 to 1, then 1 to 2, and the third call lands
    // here and completes.
    if (!hasTrack() || CurrentPoint >= int(points.size()) - 1) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<BaseMovingPlatform> self = SelfRef<BaseMovingPlatform>();
    const int from = CurrentPoint;
    ++CurrentPoint;
    Leg(from, CurrentPoint, ignoreTimeScale, [self, ignoreTimeScale, onComplete] {
        if (BaseMovingPlatform* p = self.Get()) p->Move(ignoreTimeScale, onComplete);
    });
}

void BaseMovingPlatform::ReserveMove(bool ignoreTimeScale, std::function<void()> onComplete) {
    // The mirror of Move: a return leg stopped between 2 and 1 has CurrentPoint 1, so it is put
    // back to 2. Without this the decrement below would aim at 0 and skip point 1.
    if (_stoppedFrom >= 0 && !_stoppedForward) CurrentPoint = _stoppedFrom;
    _stoppedFrom = -1;
    if (!hasTrack() || CurrentPoint <= 0) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<BaseMovingPlatform> self = SelfRef<BaseMovingPlatform>();
    const int from = CurrentPoint;
    --CurrentPoint;
    Leg(from, CurrentPoint, ignoreTimeScale, [self, ignoreTimeScale, onComplete] {
        if (BaseMovingPlatform* p = self.Get()) p->ReserveMove(ignoreTimeScale, onComplete);
    });
}

void BaseMovingPlatform::Leg(int from, int to, bool ignoreTimeScale, std::function<void()> next) {
    Engine::GameObject* body = platform.Get();
    if (!body) return;
    // Points 6 units apart at speed 2 give a 3 second leg. The floor on speed prevents a division
    // by zero.
    const Engine::Vec2 a = PointAt(from), b = PointAt(to);
    // Always the whole leg's time, even from part-way along it (a platform turned back mid-leg).
    const float duration = (b - a).Length() / std::max(speed, 0.001f);
    Engine::Transform* t = &body->transform();
    // One tween at a time may drive the body, so a leg still running is ended before its handle is
    // replaced.
    _leg.Kill();
    _legFrom = from;
    _leg = Engine::Tween::To([t] { return t->position().xy(); }, [t](Engine::Vec2 p) { t->SetPosition(p); }, b,
                             duration)
               .SetEase(Engine::Ease::Linear)
               .SetUpdate(ignoreTimeScale)
               .SetTarget(t, body->Lifetime())
               .OnComplete(std::move(next));
}

void BaseMovingPlatform::PlaySoundMoving() {
    if (Sound::SimpleAudio* audio = simpleAudio.Get(); audio && moving) audio->Play(moving, true);
}

void BaseMovingPlatform::PlaySoundStop() {
    if (Sound::SimpleAudio* audio = simpleAudio.Get(); audio && stop) audio->Play(stop, false);
}

}  // namespace GamePlay
