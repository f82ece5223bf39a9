/*
 * Turns calendar dates and times into one count of 100 ns ticks since 0001-01-01 and back, so
 * comparing and adding dates is plain integer arithmetic. Make is the gate for field values: the
 * constructor, Parse and FromSystemTime all pass through it, and the constructor alone turns its
 * empty result into an exception. Getters and ToIso go the other way, splitting ticks into days
 * and a remainder and handing the days to CivilFromDays. Stored ticks stay within 0 and MAX_TICKS,
 * which lets the divisions here ignore negative values. Only the system-time conversions consult
 * the local time zone.
 */
#include "engine/time/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace Engine {
namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719'162;

// Civil-date <-> day-count conversions (days since 1970-01-01), proleptic Gregorian calendar; the classic
// era-based algorithm, valid far beyond the years 1..9999 used here.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, so a leap day falls at the very end of a year and needs no
    // special case. January and February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to land in the right
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. (153 * n + 2) / 5 gives the days before month n, with
    // March as 0; for 1 January n is 10, giving 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: era 4, yoe 369, doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Month runs from 1 to 12 and day from 1, in the ordinary January-based year.
struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil; the two must keep the same March-based year and the same 719468 shift,
// or a date would not survive the round trip.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far in the era, so that dividing by 365 cannot slip into a
    // neighbouring year. For day 0, doe 135080 gives 134991 / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the year they were borrowed from: day 0 has y 1969 and m 1,
    // so the year is 1970.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 2000 is a leap year, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : DAYS[m - 1];
}

// The range is tested before rounding because llround has no defined result for a value that does
// not fit. NaN counts as no time at all, and halves round away from zero.
TimeSpan SpanFromDouble(double ticks) {
    if (std::isnan(ticks)) return TimeSpan(0);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double LIMIT = 9223372036854775808.0;
    if (ticks >= LIMIT) return TimeSpan(std::numeric_limits<int64_t>::max());
    if (ticks <= -LIMIT) return TimeSpan(std::numeric_limits<int64_t>::min());
    return TimeSpan(std::llround(ticks));
}

// Reads exactly `count` decimal digits at text[pos]; false when any is missing.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    // On failure neither pos nor out changes. Signs and blanks are not digits, so "+5" is refused.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool ReadChar(std::string_view text, size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFromDouble(seconds * TICKS_PER_SECOND); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFromDouble(hours * TICKS_PER_HOUR); }
TimeSpan TimeSpan::FromDays(double days) { return SpanFromDouble(days * TICKS_PER_DAY); }

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int64_t fractionTicks) {
    // The month has to be checked before the next line, where DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    // Second 60 is refused, so a leap second has to be adjusted by the caller, as FromSystemTime
    // does.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TICKS_PER_SECOND) return std::nullopt;
    // DaysFromCivil counts from 1970; the shift moves day 0 to 0001-01-01. For 1970-01-01 the sum
    // is 719162 days.
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                         DAYS_TO_UNIX_EPOCH;
    const int64_t seconds = hour * 3600LL + minute * 60LL + second;
    return FromTicksUnchecked(days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND + fractionTicks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int64_t fractionTicks) {
    const auto made = Make(year, month, day, hour, minute, second, fractionTicks);
    if (!made) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "no such date-time: %04d-%02d-%02d %02d:%02d:%02d (+%lld ticks)", year,
                      month, day, hour, minute, second, static_cast<long long>(fractionTicks));
        throw std::invalid_argument(buf);
    }
    _ticks = made->_ticks;
}

std::optional<DateTime> DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > MAX_TICKS) return std::nullopt;
    return FromTicksUnchecked(ticks);
}

// Year, Month and Day each run the whole conversion; code that needs all three, such as ToIso,
// calls CivilFromDays once instead.
int DateTime::Year() const { return CivilFromDays(_ticks / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH).day; }
// The remainder drops the larger units before the division: 09:30 is 342'000'000'000 ticks into
// the day, and dividing by 36'000'000'000 gives 9.
int DateTime::Hour() const { return static_cast<int>(_ticks % TICKS_PER_DAY / TimeSpan::TICKS_PER_HOUR); }
int DateTime::Minute() const { return static_cast<int>(_ticks % TimeSpan::TICKS_PER_HOUR / TimeSpan::TICKS_PER_MINUTE); }
int DateTime::Second() const { return static_cast<int>(_ticks % TimeSpan::TICKS_PER_MINUTE / TICKS_PER_SECOND); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((_ticks / TICKS_PER_DAY + 1) % 7); }

DateTime DateTime::Add(TimeSpan span) const {
    int64_t result = 0;
    // Two limits apply: first the integer itself, then the much narrower calendar. MaxValue() plus
    // one tick fits the integer but is caught by the second check.
    if (__builtin_add_overflow(_ticks, span.Ticks(), &result)) {
        return span.Ticks() > 0 ? MaxValue() : MinValue();
    }
    if (result < 0) return MinValue();
    if (result > MAX_TICKS) return MaxValue();
    return FromTicksUnchecked(result);
}

std::string DateTime::ToIso() const {
    const Civil c = CivilFromDays(_ticks / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH);
    char buf[40];
    const int64_t fraction = FractionTicks();
    if (fraction == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                      Second());
    } else {
        // The fraction is padded to seven digits because its position carries its value: one tick
        // must read ".0000001", which Parse turns back into 1.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, Hour(),
                      Minute(), Second(), static_cast<long long>(fraction));
    }
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    if (!ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    // Each later part is optional only if the text ends there. An hour needs its minutes, so
    // "2026-12-22T09" is rejected.
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size()) {
            if (!ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size()) {
                if (!ReadChar(text, pos, '.')) return std::nullopt;
                size_t digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
                    fraction = fraction * 10 + (text[pos] - '0');
                    ++pos;
                    ++digits;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction up to ticks: ".5" is read as 5 and multiplied by ten six
                // times, giving 5'000'000.
                for (size_t i = digits; i < 7; ++i) fraction *= 10;
            }
        }
    }
    // Text can be left over here only after a fraction, such as an eighth digit or a zone letter.
    if (pos != text.size()) return std::nullopt;
    return Make(year, month, day, hour, minute, second, fraction);
}

DateTime DateTime::FromSystemTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>>(time.time_since_epoch());
    int64_t seconds = sinceEpoch.count() / TICKS_PER_SECOND;
    int64_t fraction = sinceEpoch.count() % TICKS_PER_SECOND;
    // The remainder takes the sign of the dividend, so times before 1970 borrow a second: -1 tick
    // becomes second -1 with fraction 9'999'999.
    if (fraction < 0) {
        fraction += TICKS_PER_SECOND;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        // Outside what the C library can convert: fall back to treating the instant as local.
        return MinValue().Add(TimeSpan((seconds + DAYS_TO_UNIX_EPOCH * 86400LL) * TICKS_PER_SECOND + fraction));
    }
    // tm counts years from 1900 and months from 0. A leap second, 60, is held at 59 because Make
    // would refuse it.
    const auto made = Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec > 59 ? 59 : local.tm_sec, fraction);
    // With the other fields in range, a refusal means the year is outside 1 to 9999, so the nearer
    // end is used.
    if (!made) return local.tm_year + 1900 < 1 ? MinValue() : MaxValue();
    return *made;
}

std::chrono::system_clock::time_point DateTime::ToSystemTime() const {
    using namespace std::chrono;
    using seconds_t = std::chrono::duration<int64_t>;
    const Civil c = CivilFromDays(_ticks / TICKS_PER_DAY - DAYS_TO_UNIX_EPOCH);
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    local.tm_isdst = -1;  // let the C library decide whether summer time applies
    std::time_t t = std::mktime(&local);
    int64_t seconds = static_cast<int64_t>(t);
    if (t == static_cast<std::time_t>(-1) && !(c.year == 1969 && c.month == 12 && c.day == 31)) {
        // Not convertible through the local zone: take the wall-clock reading as UTC.
        seconds = _ticks / TICKS_PER_SECOND - DAYS_TO_UNIX_EPOCH * 86400LL;
    }
    // The system clock's own range is narrower than the calendar's (nanoseconds cover about 292 years
    // either side of 1970): saturate instead of overflowing.
    constexpr int64_t MAX_SECONDS = duration_cast<seconds_t>(system_clock::duration::max()).count() - 1;
    // MAX_SECONDS lies one second inside the clock's limit, which leaves room for the fraction
    // added below.
    if (seconds >= MAX_SECONDS) return system_clock::time_point::max();
    if (seconds <= -MAX_SECONDS) return system_clock::time_point::min();
    // The fraction always counts forward, also before 1970: second -1 with 5'000'000 ticks is half
    // a second before the epoch.
    const auto ticks = duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>(seconds * TICKS_PER_SECOND + FractionTicks());
    return system_clock::time_point(duration_cast<system_clock::duration>(ticks));
}

DateTime DateTime::SystemNow() { return FromSystemTime(std::chrono::system_clock::now()); }

}  // namespace Engine
