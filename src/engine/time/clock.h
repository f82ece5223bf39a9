#pragma once
// The device's local wall clock as the reward timers see it (spin cooldown, daily-gift days, reminders,
// interstitial spacing). Tests and scripted runs replace it so "now" is whatever they say.
#include <functional>

#include "engine/time/date_time.h"

namespace Engine {

class Clock {
public:
    // Local wall-clock time from the current source, plus any offset added by Advance.
    static DateTime Now();

    // Freezes the clock at `now`; it then moves only through Advance.
    static void SetFixed(DateTime now);
    // Moves the clock by `seconds` (may be negative): a fixed clock jumps to its new reading; the system clock
    // or a custom source keeps running, shifted by the accumulated offset.
    static void Advance(double seconds);
    // Reads "now" from `source` (an empty function means the system clock). Clears any offset.
    static void SetSource(std::function<DateTime()> source);
    // Back to the system's local time, with no offset.
    static void UseSystem();

    static bool IsFixed();
};

}  // namespace Engine
