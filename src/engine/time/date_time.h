#pragma once
// A local wall-clock date-time (no time zone attached) and the span between two of them. Reward clocks
// (spin cooldown, daily-gift days, reminders) store and compare these; they come from Engine::Clock.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A signed length of time in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MINUTE = TICKS_PER_SECOND * 60;
    static constexpr int64_t TICKS_PER_HOUR = TICKS_PER_MINUTE * 60;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_HOUR * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    // Rounded to the nearest tick; values beyond the representable range saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return _ticks; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TICKS_PER_SECOND; }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TICKS_PER_MINUTE; }
    double TotalHours() const { return static_cast<double>(_ticks) / TICKS_PER_HOUR; }
    double TotalDays() const { return static_cast<double>(_ticks) / TICKS_PER_DAY; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ticks = 0;
};

// Ticks of 100 ns since 0001-01-01T00:00:00, in the proleptic Gregorian calendar, years 1 to 9999.
// The default value is MinValue(), which a new spin record uses as "never spun".
class DateTime {
public:
    static constexpr int64_t TICKS_PER_SECOND = TimeSpan::TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_DAY = TimeSpan::TICKS_PER_DAY;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t MAX_TICKS = 3'652'059LL * TICKS_PER_DAY - 1;

    constexpr DateTime() = default;
    // Throws std::invalid_argument for a date or time that does not exist (2025-02-29, 24:00, ...).
    // fractionTicks is the part of the second in 100 ns ticks, 0 to 9'999'999.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int64_t fractionTicks = 0);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return FromTicksUnchecked(MAX_TICKS); }
    // Empty when ticks lie outside MinValue()..MaxValue().
    static std::optional<DateTime> FromTicks(int64_t ticks);
    // Empty for a date or time that does not exist.
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int64_t fractionTicks = 0);

    constexpr int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int64_t FractionTicks() const { return _ticks % TICKS_PER_SECOND; }
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Midnight at the start of this date-time's day.
    DateTime Date() const { return FromTicksUnchecked(_ticks - _ticks % TICKS_PER_DAY); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TICKS_PER_DAY); }

    // Arithmetic saturates at MinValue()/MaxValue(): a reward clock pushed past the calendar's ends stays
    // at the end instead of wrapping round.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromSeconds(minutes * 60.0)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Add(TimeSpan(-b.Ticks())); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "2026-12-22T09:30:00", or "2026-12-22T09:30:00.1234567" when the fraction is not zero.
    std::string ToIso() const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" and that with a fraction of 1 to 7
    // digits; a space may stand for the 'T'. Anything else (zones, trailing text, impossible dates) is
    // rejected.
    static std::optional<DateTime> Parse(std::string_view text);

    // Conversions through the system's local time zone.
    static DateTime FromSystemTime(std::chrono::system_clock::time_point time);
    std::chrono::system_clock::time_point ToSystemTime() const;
    // The system's current local time (Engine::Clock::Now() is what game code asks).
    static DateTime SystemNow();

private:
    static constexpr DateTime FromTicksUnchecked(int64_t ticks) {
        DateTime d;
        d._ticks = ticks;
        return d;
    }

    int64_t _ticks = 0;
};

}  // namespace Engine
