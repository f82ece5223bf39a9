/*
 * Implements the handles through which tweens are configured and controlled. A handle locks its
 * weak reference for the length of one call, and when the tween is gone, killed or past its
 * target's lifetime, setters and commands do nothing and queries return false or 0. Playback
 * commands also refuse nested tweens, and timing setters refuse tweens that have begun or are
 * nested. Setters return the handle itself, so a chain carries on even when one of its calls was
 * ignored. SequenceHandle forwards its layout calls to SequenceCore, which does the checking.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_core.h"

namespace Engine {

using TweenDetail::SequenceCore;
using TweenDetail::TweenCore;

std::shared_ptr<TweenCore> TweenRef::Lock() const {
    auto core = _core.lock();
    return core && core->Alive() ? core : nullptr;
}

// A nested tween's playhead belongs to its sequence, which moves it through Goto; that does not
// look at `paused`, so pausing one would have no effect.
std::shared_ptr<TweenCore> TweenRef::LockTopLevel(const char* what) const {
    auto core = Lock();
    if (core && core->nested) {
        spdlog::warn("Tween: {} ignored on a tween nested in a sequence", what);
        return nullptr;
    }
    return core;
}

// With `complete` the tween jumps to its end and runs OnComplete before OnKill; without it the
// value stays where it is and OnComplete is skipped.
void TweenRef::Kill(bool complete) const {
    if (auto core = LockTopLevel("Kill")) {
        if (complete) core->CompleteNow();
        else core->Kill(true);
    }
}

void TweenRef::Complete() const {
    if (auto core = LockTopLevel("Complete")) core->CompleteNow();
}

// A tween paused before its first update has not begun, so SetDelay and SetLoops still work on it.
void TweenRef::Pause() const {
    if (auto core = LockTopLevel("Pause")) core->paused = true;
}

void TweenRef::Play() const {
    if (auto core = LockTopLevel("Play")) core->paused = false;
}

bool TweenRef::IsActive() const { return Lock() != nullptr; }

// Also true during the delay. For a nested tween this reads its own flag, not that of the
// sequence.
bool TweenRef::IsPlaying() const {
    auto core = Lock();
    return core && !core->paused;
}

// Leaves out the delay but counts finished cycles: with delay 0.5, duration 1 and the playhead at
// 2.75, this gives 2.25.
float TweenRef::Elapsed() const {
    auto core = Lock();
    return core ? static_cast<float>(std::max(0.0, core->time - core->delay)) : 0.0f;
}

// The length of one cycle, without delay or loops; for a sequence, the timeline as laid out so
// far.
float TweenRef::Duration() const {
    auto core = Lock();
    return core ? core->duration : 0.0f;
}

namespace {
// Timing must be fixed before the first update (and before nesting: the sequence lays out by it).
bool CanRetime(const TweenCore& core, const char* what) {
    if (core.begun || core.nested) {
        spdlog::warn("Tween: {} ignored after the tween started or was put in a sequence", what);
        return false;
    }
    return true;
}
// Tells a token that was never given from one whose object is already gone; expired() is true for
// both. Only the first has no owner and so compares equal to a default weak_ptr.
bool IsEmpty(const std::weak_ptr<const void>& w) {
    std::weak_ptr<const void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}
}  // namespace

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease) {
    if (auto core = Lock()) core->ease = ease;
    return Me();
}

// Leaves amplitude and period as they were; the three-argument overload in turn leaves overshoot
// alone.
template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease, float overshoot) {
    if (auto core = Lock()) {
        core->ease = ease;
        core->easeParams.overshoot = overshoot;
    }
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease, float amplitude, float period) {
    if (auto core = Lock()) {
        core->ease = ease;
        core->easeParams.amplitude = amplitude;
        core->easeParams.period = period;
    }
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    if (auto core = Lock(); core && CanRetime(*core, "SetDelay")) core->delay = std::max(0.0f, seconds);
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int count, LoopType type) {
    if (auto core = Lock(); core && CanRetime(*core, "SetLoops")) {
        // Any negative count means endless and 0 means one cycle: -5 becomes -1, 0 becomes 1, 3
        // stays 3.
        core->loops = count < 0 ? -1 : std::max(1, count);
        core->loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetUpdate(bool ignoreTimeScale) {
    if (auto core = Lock()) core->ignoreTimeScale = ignoreTimeScale;
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetRelative(bool relative) {
    if (auto core = Lock()) core->relative = relative;
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(const void* key, std::weak_ptr<const void> lifetime) {
    if (auto core = Lock()) {
        core->targetKey = key;
        // Read before the move below, which empties `lifetime`. An empty token switches the
        // lifetime check off; an expired one makes the tween count as dead at once, so later calls
        // in the chain do nothing.
        core->hasLifetime = !IsEmpty(lifetime);
        core->lifetime = std::move(lifetime);
    }
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetId(std::string id) {
    if (auto core = Lock()) core->id = std::move(id);
    return Me();
}

// There is one callback per event, so a second call replaces the first. Set after the delay is
// over, it no longer runs.
template <class Self>
Self& TweenSettings<Self>::OnStart(std::function<void()> callback) {
    if (auto core = Lock()) core->onStart = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnUpdate(std::function<void()> callback) {
    if (auto core = Lock()) core->onUpdate = std::move(callback);
    return Me();
}

// Can run more than once for a tween nested in a looping sequence, as each forward pass may reach
// its end again.
template <class Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> callback) {
    if (auto core = Lock()) core->onComplete = std::move(callback);
    return Me();
}

// Runs after normal completion too, but not when the target's lifetime has expired.
template <class Self>
Self& TweenSettings<Self>::OnKill(std::function<void()> callback) {
    if (auto core = Lock()) core->onKill = std::move(callback);
    return Me();
}

// The setters are defined in this source file, so they link only for these two handle types.
template class TweenSettings<TweenHandle>;
template class TweenSettings<SequenceHandle>;

namespace {
// The cast is unchecked: a core of another type here would be undefined behaviour.
std::shared_ptr<SequenceCore> AsSequence(const std::shared_ptr<TweenCore>& core) {
    // SequenceHandles are only ever made around sequences.
    return std::static_pointer_cast<SequenceCore>(core);
}
}  // namespace

// Passes on the raw lock, so a dead tween reaches Insert and is refused with a warning. Appending
// tweens of 1 and 0.5 seconds to an empty sequence starts the second at 1 and gives a length of
// 1.5.
SequenceHandle& SequenceHandle::Append(const TweenRef& tween) {
    if (auto core = Lock()) AsSequence(core)->Append(tween.Core().lock());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenRef& tween) {
    if (auto core = Lock()) AsSequence(core)->Join(tween.Core().lock());
    return *this;
}

// Counted from the start of the timeline, without the sequence's own delay; negative times become
// 0.
SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenRef& tween) {
    if (auto core = Lock()) AsSequence(core)->Insert(atSeconds, tween.Core().lock());
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto core = Lock()) AsSequence(core)->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (auto core = Lock()) AsSequence(core)->PrependInterval(seconds);
    return *this;
}

// Adds no length, but becomes the last added item: with a length of 2, a Join after it starts at
// 2.
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto core = Lock()) {
        auto seq = AsSequence(core);
        seq->InsertCallback(seq->duration, std::move(callback));
    }
    return *this;
}

// A time past the end lengthens the sequence: 5 in a sequence of 3 seconds makes it 5.
SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto core = Lock()) AsSequence(core)->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine
