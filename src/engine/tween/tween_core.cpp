#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>

namespace Engine::TweenDetail {

double TweenCore::FullDuration() const {
    if (IsEndless()) return ENDLESS;
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(1, loops);
}

bool TweenCore::Fire(const std::function<void()>& callback) {
    if (killed) return false;
    if (LifetimeExpired()) {
        Kill(false);
        return false;
    }
    if (callback) {
        // A copy, because the callback may replace itself through the handle while it runs.
        auto run = callback;
        run();
    }
    return !killed;
}

void TweenCore::Advance(double dt) {
    if (killed) return;
    // Checked before the pause, so a paused tween of a destroyed object is dropped too.
    if (LifetimeExpired()) {
        Kill(false);
        return;
    }
    if (paused) return;
    if (!begun) {
        begun = true;
        Begin();
    }
    Goto(time + std::max(0.0, dt), false);
    if (!killed && atEnd) Kill(true);
}

void TweenCore::Goto(double t, bool silent) {
    if (killed) return;
    if (LifetimeExpired()) {
        Kill(false);
        return;
    }
    double full = FullDuration();
    if (t > full) t = full;
    double previous = time;

    if (!started) {
        // Still waiting: before its place in a sequence (t < 0) or inside its delay.
        if (t < 0 || t < delay) {
            time = std::max(t, 0.0);
            return;
        }
        started = true;
        Startup();
        if (!silent && !Fire(onStart)) return;
    }
    if (t < 0) t = 0;
    if (rendered && t == previous) return;
    time = t;

    double pos = std::max(0.0, t - delay);
    int loop = 0;
    float loopTime = 0;
    if (duration > 0) {
        double cycles = std::floor(pos / duration);
        if (!IsEndless() && cycles >= loops) {
            loop = std::max(1, loops) - 1;
            loopTime = duration;
        } else {
            loop = static_cast<int>(std::min(cycles, static_cast<double>(std::numeric_limits<int>::max() - 1)));
            loopTime = static_cast<float>(pos - cycles * duration);
        }
    } else {
        loop = IsEndless() ? 0 : std::max(1, loops) - 1;
    }

    Render(loop, loopTime, silent);
    if (killed) return;
    rendered = true;
    if (!silent && !Fire(onUpdate)) return;

    bool wasAtEnd = atEnd;
    atEnd = !IsEndless() && t >= full;
    if (atEnd && !wasAtEnd && !silent) Fire(onComplete);
}

void TweenCore::CompleteNow() {
    if (killed) return;
    if (LifetimeExpired()) {
        Kill(false);
        return;
    }
    if (!begun) {
        begun = true;
        Begin();
    }
    if (IsEndless()) {
        // An endless tween has no last cycle: it stops at the end of the one it is in.
        if (!started) {
            started = true;
            Startup();
            if (!Fire(onStart)) return;
        }
        double pos = std::max(0.0, time - delay);
        int loop = duration > 0 ? static_cast<int>(std::floor(pos / duration)) : 0;
        time = delay + (loop + 1.0) * duration;
        Render(loop, duration, false);
        if (killed) return;
        rendered = true;
        if (!Fire(onUpdate) || !Fire(onComplete)) return;
    } else {
        Goto(FullDuration(), false);
        if (killed) return;
        if (!atEnd) {
            // Already rendered at the end without having been marked complete (cannot normally happen).
            atEnd = true;
            if (!Fire(onComplete)) return;
        }
    }
    Kill(true);
}

void TweenCore::Kill(bool runCallbacks) {
    if (killed) return;
    if (LifetimeExpired()) runCallbacks = false;
    killed = true;
    KillChildren(runCallbacks);
    if (runCallbacks && onKill) {
        auto run = onKill;
        run();
    }
}

}  // namespace Engine::TweenDetail
