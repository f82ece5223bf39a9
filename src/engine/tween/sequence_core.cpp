/*
 * Lays nested tweens and callbacks on one timeline and plays them from a single playhead. The
 * insert methods keep the items sorted by start and stretch `duration`; they are refused once the
 * sequence has begun, been nested or been killed. TweenCore then calls Begin and, as time moves
 * on, Render, which turns cycle and time into a timeline position through Eased. MoveTo hands that
 * position to the nested tweens and fires the callbacks, while `_head`, `_headLoop` and
 * `_freshCycle` carry the playhead's state from one Render to the next.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace Engine::TweenDetail {

SequenceCore::SequenceCore() {
    // A sequence's timeline runs straight unless asked otherwise; its tweens bring their own eases.
    ease = Ease::Linear;
}

bool SequenceCore::CanChange() const {
    if (killed || begun || started || nested) {
        spdlog::warn("Tween sequence: cannot change a sequence that has started, is nested or was killed");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanChange()) return false;
    if (!tween || tween.get() == this || tween->killed || tween->nested || tween->begun) {
        spdlog::warn("Tween sequence: only a new tween that is in no other sequence can be added");
        return false;
    }
    if (tween->IsEndless()) {
        // An endless tween would make the sequence endless from the inside; it plays one cycle instead.
        spdlog::warn("Tween sequence: a nested tween cannot loop endlessly; it plays one cycle");
        // Has to happen before FullDuration is read below: that is infinite for an endless tween
        // and would make `duration` infinite too.
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    tween->nested = true;
    // upper_bound finds the place behind items with an equal start, so those keep the order in
    // which they were added.
    auto pos = std::upper_bound(_items.begin(), _items.end(), at,
                                [](double t, const Item& item) { return t < item.start; });
    _items.insert(pos, Item{at, tween, {}});
    _lastStart = at;
    // FullDuration counts delay and loops: put at 2, a tween with delay 0.5, duration 1 and 2
    // loops ends at 4.5.
    duration = std::max(duration, static_cast<float>(at + tween->FullDuration()));
    return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!CanChange()) return false;
    at = std::max(0.0, at);
    auto pos = std::upper_bound(_items.begin(), _items.end(), at,
                                [](double t, const Item& item) { return t < item.start; });
    _items.insert(pos, Item{at, nullptr, std::move(callback)});
    _lastStart = at;
    duration = std::max(duration, static_cast<float>(at));
    return true;
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!CanChange()) return false;
    // With `duration` 2 and an interval of 1, a following Join starts at 2, where the gap begins,
    // and a following Append at 3.
    _lastStart = duration;
    duration += std::max(0.0f, seconds);
    return true;
}

bool SequenceCore::PrependInterval(float seconds) {
    if (!CanChange()) return false;
    seconds = std::max(0.0f, seconds);
    for (auto& item : _items) item.start += seconds;
    _lastStart += seconds;
    duration += seconds;
    return true;
}

bool SequenceCore::HasTarget(const void* key) const {
    if (TweenCore::HasTarget(key)) return true;
    for (const auto& item : _items)
        if (item.tween && item.tween->HasTarget(key)) return true;
    return false;
}

void SequenceCore::Begin() {
    for (auto& item : _items) {
        if (!item.tween || item.tween->begun) continue;
        // Nested tweens are moved by Goto, not Advance, so their first-update step is done here,
        // when the sequence begins and not when their own place is reached.
        item.tween->begun = true;
        item.tween->Begin();
    }
}

double SequenceCore::Eased(int loop, double loopTime) const {
    if (duration <= 0) return 0;
    // Odd Yoyo cycles run mirrored: with `duration` 4, 1 second into cycle 1 is position 3, and
    // the cycle's end is position 0.
    double p = (loopType == LoopType::Yoyo && (loop & 1)) ? duration - loopTime : loopTime;
    return static_cast<double>(Easing::Evaluate(ease, static_cast<float>(p / duration), easeParams)) * duration;
}

void SequenceCore::MoveTo(double at, bool silent) {
    if (at >= _head) {
        for (size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (item.tween) {
                // Tweens not reached yet get a negative time and keep waiting; finished ones are
                // clamped to their end by Goto.
                item.tween->Goto(at - item.start, silent);
            } else if (!silent && item.start <= at && (item.start > _head || (_freshCycle && item.start >= _head))) {
                if (!Fire(item.callback)) return;
            }
            if (killed) return;
        }
    } else {
        // Going back (a yoyo cycle): later tweens first, so the earliest one decides what is shown.
        for (size_t i = _items.size(); i-- > 0;) {
            Item& item = _items[i];
            if (item.tween) item.tween->Goto(at - item.start, silent);
            if (killed) return;
        }
    }
    _head = at;
    _freshCycle = false;
}

// Goto clamps the negative times to 0, so tweens that had started show their start values, the
// earliest item last. They stay `started`, so Startup does not run again.
void SequenceCore::Rewind() {
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (item.tween) item.tween->Goto(-item.start, true);
    }
    _head = 0;
}

void SequenceCore::Render(int loop, float loopTime, bool silent) {
    if (duration <= 0) {
        if (!rendered) MoveTo(0, silent);
        return;
    }
    if (loop != _headLoop) {
        // Finish the cycle the playhead was in, then begin the new one where it starts.
        MoveTo(Eased(_headLoop, duration), silent);
        if (killed) return;
        if (loopType != LoopType::Yoyo) Rewind();
        _headLoop = loop;
        // Callbacks at the start are due again only when the new cycle plays forward.
        _freshCycle = !(loopType == LoopType::Yoyo && (loop & 1));
    }
    MoveTo(Eased(loop, loopTime), silent);
}

void SequenceCore::KillChildren(bool runCallbacks) {
    for (auto& item : _items)
        if (item.tween) item.tween->Kill(runCallbacks);
}

}  // namespace Engine::TweenDetail
