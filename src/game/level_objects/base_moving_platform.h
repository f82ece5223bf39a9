#pragma once
// BaseMovingPlatform: a body that travels along a drawn track of points (the children of pointParent, in
// order), leg by leg at a steady speed, with a looping travel sound and a stop sound. Its kinds decide when
// it moves: AutoMovingPlatform for ever, TriggerPlatform on switches, StandUpMovePlatform while ridden.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

class BaseMovingPlatform : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> platform;     // the moving body
    Engine::Ref<Engine::GameObject> pointParent;  // its children are the track's points
    Engine::Ref<Engine::LineRenderer> lineRenderer;  // draws the track
    float speed = 2;                                 // world units per second along every leg
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    std::shared_ptr<Engine::AudioClip> moving;  // the travel loop
    std::shared_ptr<Engine::AudioClip> stop;    // played once on arrival; it ends the loop
    std::vector<Engine::Ref<Engine::GameObject>> points;  // built from pointParent's children
    int CurrentPoint = 0;  // the point the body is at or heading for

    // Rebuilds the track from pointParent, puts the body at its first point and draws the line.
    void Init();
    // Forward to the last point (back to the first), leg by leg, then onComplete; at once when already there.
    void Move(bool ignoreTimeScale, std::function<void()> onComplete = {});
    void ReserveMove(bool ignoreTimeScale, std::function<void()> onComplete = {});
    void PlaySoundMoving();
    void PlaySoundStop();
    // Stops the running leg where the body is. A move the same way later finishes that leg first; a move
    // the other way heads back to the leg's start.
    void StopMove();
    bool isMoving() const { return _leg.IsActive(); }
    // Whether the track has the two points it needs to travel at all.
    bool hasTrack() const { return points.size() >= 2; }

    void Awake() override;
    void OnDestroy() override;

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("platform", &BaseMovingPlatform::platform, {.required = true})
            .Field("pointParent", &BaseMovingPlatform::pointParent, {.required = true})
            .Field("lineRenderer", &BaseMovingPlatform::lineRenderer)
            .Field("speed", &BaseMovingPlatform::speed, {.min = 0.01})
            .Field("simpleAudio", &BaseMovingPlatform::simpleAudio)
            .Field("moving", &BaseMovingPlatform::moving)
            .Field("stop", &BaseMovingPlatform::stop);
    }

private:
    void Leg(int from, int to, bool ignoreTimeScale, std::function<void()> next);
    Engine::Vec2 PointAt(int index) const;

    Engine::TweenHandle _leg;
    int _legFrom = 0;         // the point the running leg started from
    int _stoppedFrom = -1;    // the start of a leg stopped part-way (-1: none)
    bool _stoppedForward = false;
};

}  // namespace GamePlay
