// The daily gift's calendar: which day it is, which cells are open, and what a clock that jumps does to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/daily_gift_data.h"
#include "game/player_data/user_data_controller.h"
#include "record_on_fixed_clock.h"

using Engine::Clock;
using Engine::DateTime;
using Scriptable::DailyGiftStatus;
using Scriptable::DailyGiftStatusOf;
using UserDataModel::UserDataController;

namespace {

// Created in the evening, so the next calendar day begins a few hours later.
const DateTime CREATED(2026, 12, 22, 21, 30);

class DailyGiftDaysTest : public RecordOnFixedClockTest {
protected:
    DailyGiftDaysTest() : RecordOnFixedClockTest(CREATED) {}

    // The seven cells as the popup shows them now.
    static std::vector<DailyGiftStatus> Cells() {
        std::vector<DailyGiftStatus> out;
        const int32_t today = UserDataController::GetDailyReward();
        for (int32_t day = 1; day <= UserDataController::DAILY_GIFT_DAYS; ++day) {
            out.push_back(DailyGiftStatusOf(day, today, UserDataController::GetDailyRewardReceivedDay()));
        }
        return out;
    }
    static int Count(const std::vector<DailyGiftStatus>& cells, DailyGiftStatus status) {
        return static_cast<int>(std::count(cells.begin(), cells.end(), status));
    }
};

TEST_F(DailyGiftDaysTest, DaysAreTwentyFourHourPeriodsFromTheCreationWhateverTheClockSays) {
    struct Case {
        const char* what;
        DateTime now;
        int32_t day;
    };
    const Case cases[] = {
        {"the same evening", DateTime(2026, 12, 22, 23, 59), 1},
        {"next calendar day at 00:01", DateTime(2026, 12, 23, 0, 1), 1},
        {"across midnight, one full day later", DateTime(2026, 12, 23, 21, 30), 1},
        {"a minute past a full day", DateTime(2026, 12, 23, 21, 31), 2},
        {"two days and an hour", DateTime(2026, 12, 24, 22, 30), 3},
        {"across the year's end", DateTime(2027, 1, 1, 12, 0), 10},
        {"clock set back an hour before the creation", DateTime(2026, 12, 22, 20, 30), 1},
        {"clock set back three days before the creation", DateTime(2026, 12, 19, 21, 30), 1},
        {"clock set back to the calendar's start", DateTime::MinValue(), 1},
        {"far future (counted in single precision)", DateTime(9999, 12, 31, 23, 59), 2912087},
    };
    for (const Case& c : cases) {
        Clock::SetFixed(c.now);
        EXPECT_EQ(UserDataController::GetDailyReward(), c.day) << c.what;
        const auto cells = Cells();
        // Every day up to today is open (nothing is claimed), and no day beyond it.
        EXPECT_EQ(Count(cells, DailyGiftStatus::Ready), std::min(c.day, UserDataController::DAILY_GIFT_DAYS)) << c.what;
        EXPECT_EQ(cells.front(), DailyGiftStatus::Ready) << c.what;
    }
}

TEST_F(DailyGiftDaysTest, AClockSetBackNeverUnlocksOrReopensADay) {
    // Day 3: days 1 to 3 claimed.
    Clock::SetFixed(CREATED.AddDays(2.1));
    for (int32_t day : {1, 2, 3}) EXPECT_TRUE(UserDataController::ClaimReward(day));
    const std::vector<DailyGiftStatus> claimedThree = {DailyGiftStatus::Claimed, DailyGiftStatus::Claimed,
                                                       DailyGiftStatus::Claimed, DailyGiftStatus::Wait,
                                                       DailyGiftStatus::Wait,    DailyGiftStatus::Wait,
                                                       DailyGiftStatus::Wait};
    EXPECT_EQ(Cells(), claimedThree);
    // Back a day, back before the creation, back to the calendar's start: claimed days stay claimed, no day
    // opens, and the menu has nothing to offer.
    for (const DateTime back : {CREATED.AddDays(1.1), CREATED.AddDays(-1), CREATED.AddDays(-400), DateTime::MinValue()}) {
        Clock::SetFixed(back);
        EXPECT_EQ(Cells(), claimedThree) << back.ToIso();
        EXPECT_FALSE(UserDataController::IsDailyRewardAvailable()) << back.ToIso();
    }
    // And forward again: day 4 opens when its day comes, as it would have.
    Clock::SetFixed(CREATED.AddDays(3.01));
    EXPECT_EQ(Cells()[3], DailyGiftStatus::Ready);
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
}

TEST_F(DailyGiftDaysTest, ADayIsClaimedOnceAndDayEightBringsNothingNew) {
    EXPECT_TRUE(UserDataController::ClaimReward(1));
    EXPECT_FALSE(UserDataController::ClaimReward(1));
    EXPECT_EQ(UserDataController::GetDailyRewardReceivedDay(), std::vector<int32_t>{1});

    // Day 8 (seven days and a bit): every cell is open or claimed, none waits.
    Clock::SetFixed(CREATED.AddDays(7.5));
    EXPECT_EQ(UserDataController::GetDailyReward(), 8);
    EXPECT_EQ(Count(Cells(), DailyGiftStatus::Wait), 0);
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
    for (int32_t day = 2; day <= 7; ++day) EXPECT_TRUE(UserDataController::ClaimReward(day));
    EXPECT_EQ(Count(Cells(), DailyGiftStatus::Claimed), 7);
    // Nothing new ever comes: the menu stops offering the gift, on day 8 and long after.
    for (double days : {7.5, 8.0, 9.5, 400.0}) {
        Clock::SetFixed(CREATED.AddDays(days));
        EXPECT_FALSE(UserDataController::IsDailyRewardAvailable()) << days << " days";
        EXPECT_EQ(Count(Cells(), DailyGiftStatus::Claimed), 7) << days << " days";
    }
}

}  // namespace
