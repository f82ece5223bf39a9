/*
 * Checks the tunables through their by-name access: the list of names, the reading of a value as
 * JSON and the writing of one from JSON. Writes go in through SetByName and are read back from the
 * static members, which shows that both reach the same storage. A refused write must return false
 * and leave the value as it was.
 */
#include "game/config/config.h"

#include <gtest/gtest.h>

using GamePlay::Config;
using nlohmann::json;

class ConfigTest : public ::testing::Test {
protected:
    // The tunables are static, so a value set in one test would otherwise still be there in the
    // next.
    void TearDown() override { Config::ResetToDefaults(); }
};

TEST_F(ConfigTest, BuiltInDefaults) {
    Config::ResetToDefaults();
    // Order counts here, as the loop matches Names() entry by entry. Values compare as JSON
    // numbers, so 8.0 would also equal a whole 8.
    const std::vector<std::pair<std::string, json>> defaults = {
        {"INTERSTITIAL_MIN_LEVEL", 3},    {"LEVEL_PER_INTERSTITIAL", 1},   {"INTERSTITIAL_BLOCK_TIME", 30},
        {"WIN_REWARD_COIN", 500},         {"COIN_VALUE_IN_GAME", 100},     {"REWARDED_FREE_COIN", 2000},
        {"REWARDED_FREE_LIFE", 3},        {"REWARDED_MAGNET_DURATION", 60}, {"FREE_MAGNET_DURATION", 30},
        {"FREE_SPIN_COOLDOWN_HOURS", 8.0}, {"SHOW_REVIEW_AFTER_LEVEL", 15}, {"SHOW_REWARD_AFTER_LEVEL", 7},
        {"SHOW_GIFT_AFTER_LEVEL", 4},     {"SHOW_REVIEW_PER_LEVEL", 10},   {"BALL_MAX_MOVE_SPEED", 7}};
    // An ASSERT, because the loop indexes Names() by this table's size and a shorter list would be
    // read past its end.
    ASSERT_EQ(Config::Names().size(), defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(Config::Names()[i], defaults[i].first);
        EXPECT_EQ(Config::GetByName(defaults[i].first), defaults[i].second) << defaults[i].first;
    }
}

TEST_F(ConfigTest, SetByNameTakesWholeNumbersAsNumbersOrText) {
    EXPECT_TRUE(Config::SetByName("BALL_MAX_MOVE_SPEED", 9));
    EXPECT_EQ(Config::BALL_MAX_MOVE_SPEED, 9);
    EXPECT_TRUE(Config::SetByName("LEVEL_PER_INTERSTITIAL", "2"));
    EXPECT_EQ(Config::LEVEL_PER_INTERSTITIAL, 2);
    // SetByName does not apply the sane range: -5 is stored although no range reaches below 0.
    EXPECT_TRUE(Config::SetByName("WIN_REWARD_COIN", "-5"));
    EXPECT_EQ(Config::WIN_REWARD_COIN, -5);
    EXPECT_TRUE(Config::SetByName("FREE_SPIN_COOLDOWN_HOURS", 6));
    EXPECT_FLOAT_EQ(Config::FREE_SPIN_COOLDOWN_HOURS, 6.0f);
    EXPECT_TRUE(Config::SetByName("FREE_SPIN_COOLDOWN_HOURS", "0.5"));
    EXPECT_FLOAT_EQ(Config::FREE_SPIN_COOLDOWN_HOURS, 0.5f);
    Config::ResetToDefaults();
    EXPECT_EQ(Config::BALL_MAX_MOVE_SPEED, 7);
    EXPECT_FLOAT_EQ(Config::FREE_SPIN_COOLDOWN_HOURS, 8.0f);
}

TEST_F(ConfigTest, SetByNameRefusesUnknownNamesAndWrongValues) {
    // Names are case-sensitive, and text must be a number from its first character to its last, so
    // "9 " and " 5" both fail. Size counts too: 18446744073709551615 is beyond a signed 64-bit
    // integer, and 1e39 fits a double but not a float, which ends near 3.4e38.
    const std::vector<std::pair<std::string, json>> refused = {
        {"NO_SUCH_TUNABLE", 1},          {"ball_max_move_speed", 9},        {"BALL_MAX_MOVE_SPEED", 1.5},
        {"BALL_MAX_MOVE_SPEED", "1.5"},  {"BALL_MAX_MOVE_SPEED", ""},       {"BALL_MAX_MOVE_SPEED", "9 "},
        {"BALL_MAX_MOVE_SPEED", true},   {"BALL_MAX_MOVE_SPEED", nullptr},  {"BALL_MAX_MOVE_SPEED", json::array()},
        {"WIN_REWARD_COIN", 18446744073709551615ULL},                        {"FREE_SPIN_COOLDOWN_HOURS", "soon"},
        {"FREE_SPIN_COOLDOWN_HOURS", false}, {"FREE_SPIN_COOLDOWN_HOURS", 1e300},
        // What a hostile or broken remote document may send.
        {"WIN_REWARD_COIN", "99999999999999999999"}, {"WIN_REWARD_COIN", "1e999"},   {"WIN_REWARD_COIN", 1e300},
        {"WIN_REWARD_COIN", "0x10"},                 {"WIN_REWARD_COIN", " 5"},      {"WIN_REWARD_COIN", "+5"},
        {"WIN_REWARD_COIN", json::object()},         {"FREE_SPIN_COOLDOWN_HOURS", "nan"},
        {"FREE_SPIN_COOLDOWN_HOURS", "NaN"},         {"FREE_SPIN_COOLDOWN_HOURS", "inf"},
        {"FREE_SPIN_COOLDOWN_HOURS", "-infinity"},   {"FREE_SPIN_COOLDOWN_HOURS", "1e999"},
        {"FREE_SPIN_COOLDOWN_HOURS", "1e39"},        {"FREE_SPIN_COOLDOWN_HOURS", json::array({1})}};
    for (const auto& [name, value] : refused) {
        EXPECT_FALSE(Config::SetByName(name, value)) << name << " = " << value.dump();
    }
    EXPECT_EQ(Config::BALL_MAX_MOVE_SPEED, 7);
    EXPECT_EQ(Config::WIN_REWARD_COIN, 500);
    EXPECT_FLOAT_EQ(Config::FREE_SPIN_COOLDOWN_HOURS, 8.0f);
}
