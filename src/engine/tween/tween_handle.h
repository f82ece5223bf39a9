#pragma once
// Weak handles to tweens and sequences. Keeping one never keeps a tween alive; once the tween has died
// every call on its handle does nothing (queries answer "not active"). Settings chain:
//   Tween::To(get, set, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done);
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/easing.h"
#include "engine/tween/tween_types.h"

namespace Engine {

namespace TweenDetail {
class TweenCore;
}

// Queries and controls shared by every kind of handle.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<TweenDetail::TweenCore> core) : _core(std::move(core)) {}

    // Kill now (OnKill runs). complete=true first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false) const;
    // Jump to the end value, run OnComplete, then die. An endless tween stops at the end of its cycle.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // Alive: not yet finished or killed.
    bool IsActive() const;
    // Alive and not paused (waiting out a delay counts as playing).
    bool IsPlaying() const;
    // Seconds played after the delay, over every cycle so far.
    float Elapsed() const;
    // Length of one cycle (for a sequence, of its timeline); 0 for a dead handle.
    float Duration() const;

    const std::weak_ptr<TweenDetail::TweenCore>& Core() const { return _core; }

protected:
    // The tween while it is alive, else null.
    std::shared_ptr<TweenDetail::TweenCore> Lock() const;
    // As Lock, but null (with a warning) when the tween is nested in a sequence: the sequence drives it.
    std::shared_ptr<TweenDetail::TweenCore> LockTopLevel(const char* what) const;

    std::weak_ptr<TweenDetail::TweenCore> _core;
};

// The chained settings; Self is the handle type they return so chains keep their type.
template <class Self>
class TweenSettings : public TweenRef {
public:
    TweenSettings() = default;
    explicit TweenSettings(std::weak_ptr<TweenDetail::TweenCore> core) : TweenRef(std::move(core)) {}

    Self& SetEase(Ease ease);
    // Back eases: how far past the end the curve swings (default 1.70158).
    Self& SetEase(Ease ease, float overshoot);
    // Elastic eases: amplitude (at least 1) and period of the wobble.
    Self& SetEase(Ease ease, float amplitude, float period);
    // Seconds before the tween starts; set before its first update.
    Self& SetDelay(float seconds);
    // count cycles, or -1 for endless; set before the first update.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: real time, ignoring the time scale (runs while the game is paused at time scale 0).
    Self& SetUpdate(bool ignoreTimeScale);
    // The end value (for From, the start value) is an offset from the value at the start.
    Self& SetRelative(bool relative = true);
    // `key` identifies the target for Tweens::Kill(key). When `lifetime` is given and its object is
    // destroyed, the tween dies without running any callback.
    Self& SetTarget(const void* key, std::weak_ptr<const void> lifetime = {});
    Self& SetId(std::string id);

    Self& OnStart(std::function<void()> callback);     // once, when the delay is over
    Self& OnUpdate(std::function<void()> callback);    // after every update that moved it
    Self& OnComplete(std::function<void()> callback);  // after the last cycle (or Complete)
    Self& OnKill(std::function<void()> callback);      // when it dies, finished or killed

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class TweenHandle final : public TweenSettings<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenDetail::TweenCore> core) : TweenSettings(std::move(core)) {}
    // Any handle (a SequenceHandle too) can be kept as a TweenHandle.
    TweenHandle(const TweenRef& other) : TweenSettings(other.Core()) {}
};

// A sequence lays tweens and callbacks out on one timeline and owns them: nested tweens are driven by
// the sequence only (their own delay and loops count inside it). Build it before its first update.
class SequenceHandle final : public TweenSettings<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<TweenDetail::TweenCore> core) : TweenSettings(std::move(core)) {}

    // After everything added so far.
    SequenceHandle& Append(const TweenRef& tween);
    // At the same time as the last thing added.
    SequenceHandle& Join(const TweenRef& tween);
    // At `atSeconds` from the timeline's start.
    SequenceHandle& Insert(float atSeconds, const TweenRef& tween);
    // An empty stretch at the end / at the start (shifting everything already added).
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    // A callback at the end so far / at `atSeconds`; it runs when the playhead passes it going forward.
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> callback);
};

extern template class TweenSettings<TweenHandle>;
extern template class TweenSettings<SequenceHandle>;

}  // namespace Engine
