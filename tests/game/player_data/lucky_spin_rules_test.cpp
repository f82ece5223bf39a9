// The lucky wheel's rules: which segment a spin lands on (the first prize on the first spin, never a
// neverReward segment afterwards) and when a free spin waits (the cooldown's boundaries, and a clock set back).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/lucky_spin_data.h"
#include "game/player_data/user_data_controller.h"
#include "record_on_fixed_clock.h"

namespace {

using Engine::Clock;
using Engine::DateTime;
using Scriptable::ItemType;
using Scriptable::LuckySpinData;
using Scriptable::SpinItemData;
using UserDataModel::UserDataController;

// Eight segments; the first prize is not the first segment and two segments are never won at random.
LuckySpinData Wheel() {
    LuckySpinData wheel;
    for (int i = 0; i < 8; ++i) wheel.data.push_back(SpinItemData{ItemType::Coin, 100 * (i + 1), false, false});
    wheel.data[5].isFirstReward = true;
    wheel.data[2].neverReward = true;
    wheel.data[7].neverReward = true;
    return wheel;
}

TEST(LuckySpinChoice, TheFirstSpinLandsOnTheFirstPrizeWhateverTheDrawSays) {
    const LuckySpinData wheel = Wheel();
    for (int draw = 0; draw < 6; ++draw) {
        EXPECT_EQ(wheel.ChooseIndex(1, [draw](int) { return draw; }), 5) << "draw " << draw;
    }
    // A first prize that is also never won at random is still the first spin's.
    LuckySpinData onlyFirst = Wheel();
    onlyFirst.data[5].neverReward = true;
    EXPECT_EQ(onlyFirst.ChooseIndex(1), 5);
}

TEST(LuckySpinChoice, LaterSpinsNeverLandOnANeverRewardSegmentAndReachEveryOther) {
    const LuckySpinData wheel = Wheel();
    std::mt19937 generator(20261225);
    std::map<int, int> landed;
    constexpr int SPINS = 6000;
    for (int spin = 2; spin < SPINS + 2; ++spin) {
        ++landed[wheel.ChooseIndex(spin, [&](int count) {
            return std::uniform_int_distribution<int>(0, count - 1)(generator);
        })];
    }
    EXPECT_EQ(landed.count(2), 0u);
    EXPECT_EQ(landed.count(7), 0u);
    ASSERT_EQ(landed.size(), 6u);
    // Each of the six allowed segments is equally likely: about 1000 each.
    for (const auto& [index, count] : landed) {
        EXPECT_GT(count, 800) << "segment " << index;
        EXPECT_LT(count, 1200) << "segment " << index;
    }
}

TEST(LuckySpinChoice, TheShippedWheelKeepsItsRules) {
    const auto wheel = LuckySpinData::LoadFromFile(LuckySpinData::CONTENT_PATH);
    ASSERT_EQ(wheel->data.size(), 8u);
    const int first = wheel->FirstRewardIndex();
    ASSERT_GE(first, 0);
    EXPECT_EQ(wheel->ChooseIndex(1), first);
    for (int spin = 2; spin < 2000; ++spin) {
        const int index = wheel->ChooseIndex(spin);
        ASSERT_GE(index, 0);
        ASSERT_FALSE(wheel->data[static_cast<size_t>(index)].neverReward) << "spin " << spin;
    }
}

const DateTime SPUN(2026, 12, 25, 9, 0);

class FreeSpinCooldown : public RecordOnFixedClockTest {
protected:
    FreeSpinCooldown() : RecordOnFixedClockTest(SPUN) {}
};

TEST_F(FreeSpinCooldown, AFreeSpinWaitsExactlyOnceTheCooldownHasPassed) {
    ASSERT_TRUE(UserDataController::IsSpinAvailable());  // a new record
    UserDataController::Spin(true);
    struct Case {
        const char* when;
        double secondsAfterSpin;
        bool available;
    };
    const double cooldown = GamePlay::Config::FREE_SPIN_COOLDOWN_HOURS * 3600.0;
    for (const Case& c : {Case{"right after", 0, false}, Case{"a minute before", cooldown - 60, false},
                          Case{"a second before", cooldown - 1, false}, Case{"exactly at", cooldown, true},
                          Case{"a minute after", cooldown + 60, true}, Case{"days after", cooldown * 9, true}}) {
        Clock::SetFixed(SPUN.AddSeconds(c.secondsAfterSpin));
        EXPECT_EQ(UserDataController::IsSpinAvailable(), c.available) << c.when;
        // The countdown the popup shows agrees with the rule.
        EXPECT_EQ(UserDataController::GetSpinCooldownRemaining().Ticks() <= 0, c.available) << c.when;
    }
}

TEST_F(FreeSpinCooldown, AClockSetBackNeverBringsTheFreeSpinForward) {
    UserDataController::Spin(true);
    const double cooldown = GamePlay::Config::FREE_SPIN_COOLDOWN_HOURS * 3600.0;
    // Set back before the last free spin: the wait is measured from the spin, so it only gets longer.
    for (double back : {60.0, 3600.0, 86400.0 * 3}) {
        Clock::SetFixed(SPUN.AddSeconds(-back));
        EXPECT_FALSE(UserDataController::IsSpinAvailable()) << back << " s back";
        EXPECT_GE(UserDataController::GetSpinCooldownRemaining().TotalSeconds(), cooldown) << back << " s back";
        // A full cooldown counted from the set-back time is still too early.
        Clock::SetFixed(SPUN.AddSeconds(-back + cooldown));
        EXPECT_FALSE(UserDataController::IsSpinAvailable()) << back << " s back, then a cooldown on";
    }
    // An ad spin does not move the free-spin clock either way.
    Clock::SetFixed(SPUN.AddSeconds(cooldown - 60));
    UserDataController::Spin(false);
    EXPECT_FALSE(UserDataController::IsSpinAvailable());
    EXPECT_EQ(UserDataController::GetLastSpinTime(), SPUN);
    EXPECT_EQ(UserDataController::GetTotalSpin(), 2);
}

}  // namespace
