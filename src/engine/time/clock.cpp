#include "engine/time/clock.h"

#include <mutex>

namespace Engine {
namespace {

enum class Mode { System, Fixed, Source };

struct ClockState {
    std::mutex mutex;
    Mode mode = Mode::System;
    DateTime fixed;
    std::function<DateTime()> source;
    TimeSpan offset;
};

// Game code reads the clock on the main thread, but service threads may stamp events with it too, so the
// state is guarded; a custom source is called outside the lock.
ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

DateTime Clock::Now() {
    auto& s = State();
    std::function<DateTime()> source;
    TimeSpan offset;
    {
        std::lock_guard lock(s.mutex);
        if (s.mode == Mode::Fixed) return s.fixed;
        if (s.mode == Mode::Source) source = s.source;
        offset = s.offset;
    }
    const DateTime base = source ? source() : DateTime::SystemNow();
    return base.Add(offset);
}

void Clock::SetFixed(DateTime now) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mode = Mode::Fixed;
    s.fixed = now;
    s.source = nullptr;
    s.offset = TimeSpan();
}

void Clock::Advance(double seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.mode == Mode::Fixed) {
        s.fixed = s.fixed.AddSeconds(seconds);
        return;
    }
    int64_t sum = 0;
    const int64_t step = TimeSpan::FromSeconds(seconds).Ticks();
    if (__builtin_add_overflow(s.offset.Ticks(), step, &sum)) return;
    s.offset = TimeSpan(sum);
}

void Clock::SetSource(std::function<DateTime()> source) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mode = source ? Mode::Source : Mode::System;
    s.source = std::move(source);
    s.offset = TimeSpan();
}

void Clock::UseSystem() { SetSource(nullptr); }

bool Clock::IsFixed() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.mode == Mode::Fixed;
}

}  // namespace Engine
