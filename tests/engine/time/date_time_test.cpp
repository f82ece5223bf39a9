/*
 * DateTime is a calendar reading held as a count of ticks, ten million to the second, starting at
 * 1 January of year 1; subtracting two gives a TimeSpan. The cases cover calendar fields,
 * arithmetic, ISO text and the step to and from system time. Impossible fields make the
 * constructor throw, while Make, FromTicks and Parse return an empty result. Arithmetic does
 * neither and stops at the smallest or largest value.
 */
#include "engine/time/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using Engine::DateTime;
using Engine::TimeSpan;

TEST(DateTimeTest, MinValueIsTickZeroOnTheFirstOfJanuaryOfYearOne) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime().ToIso(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToIso(), "9999-12-31T23:59:59.9999999");
}

// From year 1 to 1970 there are 719,162 days; times 864,000,000,000 ticks a day, that is the
// epoch's count below.
TEST(DateTimeTest, KnownDatesHaveTheirTicks) {
    // The Unix epoch and a leap day, against tick counts worked out by hand.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000LL);
    EXPECT_EQ(DateTime(2000, 2, 29, 12).Ticks() - DateTime(2000, 2, 28, 12).Ticks(), TimeSpan::TICKS_PER_DAY);
    const DateTime d(2026, 12, 22, 9, 30, 15, 1234567);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 22);
    EXPECT_EQ(d.Hour(), 9);
    EXPECT_EQ(d.Minute(), 30);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.FractionTicks(), 1234567);
    EXPECT_EQ(d.DayOfWeek(), 2);  // a Tuesday
    EXPECT_EQ(d.Date().ToIso(), "2026-12-22T00:00:00");
}

TEST(DateTimeTest, ImpossibleDatesAreRefused) {
    EXPECT_THROW(DateTime(2025, 2, 29), std::invalid_argument);
    // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is.
    EXPECT_THROW(DateTime(1900, 2, 29), std::invalid_argument);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_FALSE(DateTime::Make(2026, 4, 31));
    EXPECT_FALSE(DateTime::Make(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::Make(0, 1, 1));
    EXPECT_FALSE(DateTime::Make(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromTicks(-1));
}

TEST(DateTimeTest, ArithmeticAndDifferences) {
    const DateTime start(2026, 12, 31, 23, 0, 0);
    EXPECT_EQ(start.AddHours(2).ToIso(), "2027-01-01T01:00:00");
    EXPECT_EQ(start.AddSeconds(-3600.5).ToIso(), "2026-12-31T21:59:59.5000000");
    EXPECT_EQ(start.AddDays(1.5) - start, TimeSpan::FromHours(36));
    EXPECT_DOUBLE_EQ((start.AddDays(1.5) - start).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ((start - start.AddHours(8)).TotalHours(), -8.0);
    EXPECT_DOUBLE_EQ((start.AddSeconds(90) - start).TotalSeconds(), 90.0);
    // This is exactly one tick, the smallest step, and it must not be lost on the way from a
    // double.
    EXPECT_LT(start, start.AddSeconds(0.0000001));
    // From the smallest date-time to now is a huge but exact span.
    EXPECT_GT((start - DateTime::MinValue()).TotalHours(), 24.0 * 365 * 2000);
}

TEST(DateTimeTest, ArithmeticStopsAtTheEndsOfTheCalendar) {
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // So many days do not fit a 64-bit tick count. The limit has to be applied before the
    // conversion to an integer, which C++ leaves undefined for a value out of range.
    EXPECT_EQ(DateTime(2026, 1, 1).AddDays(1e300), DateTime::MaxValue());
}

TEST(DateTimeTest, IsoTextRoundTrips) {
    // The values cover tick zero, no fraction, a leap day with a full fraction, 10 ticks, whose
    // text needs leading zeros (".0000010"), and the upper end.
    for (const DateTime d : {DateTime(), DateTime(2026, 12, 22, 9, 30), DateTime(2024, 2, 29, 23, 59, 59, 9999999),
                             DateTime(2026, 1, 2, 3, 4, 5, 10), DateTime::MaxValue()}) {
        const auto parsed = DateTime::Parse(d.ToIso());
        ASSERT_TRUE(parsed) << d.ToIso();
        EXPECT_EQ(*parsed, d) << d.ToIso();
    }
    EXPECT_EQ(DateTime(2026, 12, 22, 9, 30).ToIso(), "2026-12-22T09:30:00");
}

TEST(DateTimeTest, ParseAcceptsShorterFormsAndRejectsBadInput) {
    EXPECT_EQ(DateTime::Parse("2026-12-22"), DateTime(2026, 12, 22));
    EXPECT_EQ(DateTime::Parse("2026-12-22 09:30"), DateTime(2026, 12, 22, 9, 30));
    // Fraction digits count by position: ".5" is 5,000,000 ticks, not 5.
    EXPECT_EQ(DateTime::Parse("2026-12-22T09:30:00.5"), DateTime(2026, 12, 22, 9, 30, 0, 5'000'000));
    // Zone suffixes are refused rather than dropped, since dropping one would change the meaning
    // of the text. Eight fraction digits are finer than a tick, and a "T" needs at least hours and
    // minutes after it.
    for (const char* bad : {"", "garbage", "2026-12-22T", "2026-12-22T09", "2026-12-22T09:30:00Z",
                            "2026-12-22T09:30:00+01:00", "2026-13-01", "2026-02-30", "2026-12-22T25:00:00",
                            "2026-12-22T09:60", "2026-12-22T09:30:00.", "2026-12-22T09:30:00.12345678",
                            "26-12-22", " 2026-12-22", "2026-12-22x", "2026/12/22"}) {
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    }
}

TEST(DateTimeTest, SystemTimeConvertsThroughTheLocalZone) {
    // A zone with a fixed offset makes the expected reading exact.
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC-3", 1);  // POSIX sign: three hours east of UTC
    tzset();
    // The epoch plus a quarter second reads as 03:00:00.25 in a zone three hours ahead.
    const auto instant = std::chrono::system_clock::from_time_t(0) + std::chrono::milliseconds(250);
    const DateTime local = DateTime::FromSystemTime(instant);
    EXPECT_EQ(local.ToIso(), "1970-01-01T03:00:00.2500000");
    EXPECT_EQ(local.ToSystemTime(), instant);
    // TZ belongs to the whole process, so it is put back for later tests. A variable that was not
    // set is removed again, since an empty TZ is not the same as none.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}
