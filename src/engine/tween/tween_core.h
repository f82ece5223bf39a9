#pragma once
// Internal: the state every tween and sequence shares, and the playhead logic that turns a time into
// values and callbacks. Game code uses TweenHandle / SequenceHandle, never this type.
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/tween/easing.h"
#include "engine/tween/tween_types.h"

namespace Engine::TweenDetail {

class TweenCore {
public:
    static constexpr double ENDLESS = std::numeric_limits<double>::infinity();

    virtual ~TweenCore() = default;

    // Settings, set through the handles before the tween starts.
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool relative = false;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    std::string id;
    const void* targetKey = nullptr;
    std::weak_ptr<const void> lifetime;
    bool hasLifetime = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    bool paused = false;
    bool killed = false;
    bool nested = false;    // owned by a sequence: the manager no longer updates it
    bool begun = false;     // has had its first update (or was completed before one)
    bool started = false;   // its delay is over and its start values are captured
    bool atEnd = false;     // the playhead sits at the very end of the last cycle
    bool rendered = false;
    double time = 0;        // playhead, delay included

    bool IsEndless() const { return loops < 0; }
    // Delay plus every cycle; ENDLESS for endless loops.
    double FullDuration() const;
    // True when a lifetime token was given and its object is gone.
    bool LifetimeExpired() const { return hasLifetime && lifetime.expired(); }
    bool Alive() const { return !killed && !LifetimeExpired(); }
    // Does this tween, or one nested inside it, have this target key?
    virtual bool HasTarget(const void* key) const { return key != nullptr && targetKey == key; }

    // One frame of a top-level tween: begin, move the playhead by dt, and die after the last cycle.
    void Advance(double dt);
    // Move the playhead to t (delay included). `silent` renders without running callbacks (sequence rewinds).
    void Goto(double t, bool silent);
    // Jump to the end (the end of the current cycle for endless loops), run OnComplete, then kill.
    void CompleteNow();
    // Kill; runCallbacks=false is the silent death of a tween whose target object was destroyed.
    void Kill(bool runCallbacks);
    // First frame of the tween's life, before any delay: From tweens show their start value here.
    virtual void Begin() {}

protected:
    // Capture start/end values; called once, when the delay is over.
    virtual void Startup() {}
    // Show the state at cycle `loop`, `loopTime` seconds into it.
    virtual void Render(int loop, float loopTime, bool silent) = 0;
    virtual void KillChildren(bool /*runCallbacks*/) {}
    // Run a callback unless the target is gone; false when the tween died (in or before the callback).
    bool Fire(const std::function<void()>& callback);
};

}  // namespace Engine::TweenDetail
