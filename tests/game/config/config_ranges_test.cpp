// The sane ranges of the tunables: every built-in value lies inside its own range, and the values a
// remote server must not set (a negative time, a ball speed of 10 000, a divisor of 0) lie outside.
#include <gtest/gtest.h>

#include "game/config/config.h"

namespace {

using GamePlay::Config;

TEST(ConfigRangesTest, EveryDefaultIsInsideItsRangeAndNonsenseIsOutside) {
    Config::ResetToDefaults();
    for (const std::string& name : Config::Names()) {
        SCOPED_TRACE(name);
        const auto range = Config::SaneRange(name);
        ASSERT_TRUE(range);
        EXPECT_TRUE(range->Contains(static_cast<int64_t>(Config::GetByName(name)->get<double>())));
        EXPECT_GE(range->min, 0);
    }
    const std::pair<const char*, int64_t> outside[] = {
        {"BALL_MAX_MOVE_SPEED", 10000}, {"BALL_MAX_MOVE_SPEED", 0},     {"INTERSTITIAL_BLOCK_TIME", -1},
        {"LEVEL_PER_INTERSTITIAL", 0},  {"FREE_SPIN_COOLDOWN_HOURS", -8}, {"WIN_REWARD_COIN", -500},
        {"SHOW_GIFT_AFTER_LEVEL", 0},
    };
    for (const auto& [name, value] : outside) EXPECT_FALSE(Config::SaneRange(name)->Contains(value)) << name;
    EXPECT_FALSE(Config::SaneRange("NO_SUCH_TUNABLE"));
}

}  // namespace
