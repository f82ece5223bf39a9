#include "game/player_data/user_info.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using UserDataModel::RecordError;
using UserDataModel::UserInfo;

TEST(UserInfoTest, WritesFieldsInDeclarationOrderWithAbsentValuesAsNull) {
    const UserInfo info = UserInfo::CreateNew(DateTime(2026, 12, 22, 9, 30));
    EXPECT_EQ(info.Serialize(),
              R"({"currentLevel":1,"totalLife":3,"coin":0,"lastLevel":null,"magnetDuration":0,"currentSkin":"0",)"
              R"("demoSkin":null,"numberSkinBought":0,"unlockSkin":["0"],"unlockProgress":{},"tutorialStep":0,)"
              R"("spinInfo":null,"dailyRewardInfo":{"dateCreate":"2026-12-22T09:30:00","collected":[]},)"
              R"("giftItem":[],"rate":false})");
}

TEST(UserInfoTest, EveryFieldRoundTrips) {
    UserInfo info = UserInfo::CreateNew(DateTime(2026, 1, 2, 3, 4, 5, 6));
    info.currentLevel = 14;
    info.totalLife = -1;
    info.coin = 9'000'000'000LL;
    info.lastLevel = UserDataModel::LastLevelInfo{800, 13};
    info.magnetDuration = 25;
    info.currentSkin = "11";
    info.demoSkin = "21";
    info.numberSkinBought = 2;
    info.unlockSkin = {"0", "11", "3"};
    info.unlockProgress = {{"20", 4}, {"7", 0}};
    info.tutorialStep = 3;
    info.spinInfo = UserDataModel::SpinInfo{DateTime(2026, 1, 3, 8), 5};
    info.dailyRewardInfo->collected = {1, 2, 4};
    info.giftItem = {3, 19, 20, 12, 24};
    info.rate = true;
    EXPECT_EQ(UserInfo::Deserialize(info.Serialize()), info);
}

TEST(UserInfoTest, MissingAndNullFieldsReadTheSame) {
    const UserInfo fromMissing = UserInfo::Deserialize("{}");
    const UserInfo fromNull = UserInfo::Deserialize(
        R"({"lastLevel":null,"demoSkin":null,"spinInfo":null,"dailyRewardInfo":null,"unlockSkin":null})");
    EXPECT_EQ(fromMissing, fromNull);
    EXPECT_EQ(fromMissing.unlockSkin, std::vector<std::string>{"0"});
    EXPECT_FALSE(fromMissing.lastLevel);
    EXPECT_FALSE(fromMissing.demoSkin);
    EXPECT_FALSE(fromMissing.spinInfo);
    EXPECT_FALSE(fromMissing.dailyRewardInfo);
}

TEST(UserInfoTest, ProblemsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    for (const Case c : {Case{R"({"coin":"many"})", "coin"},
                         Case{R"({"dailyRewardInfo":{"dateCreate":"2026-01-01","collected":[1,"2"]}})",
                              "dailyRewardInfo.collected[1]"},
                         Case{R"({"spinInfo":{"lastSpinTime":"soon"}})", "spinInfo.lastSpinTime"},
                         Case{R"({"unlockProgress":{"5":true}})", "unlockProgress.5"},
                         Case{R"({"rate":1})", "rate"},
                         Case{R"({"numberSkinBought":3000000000})", "numberSkinBought"}}) {
        try {
            (void)UserInfo::Deserialize(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const RecordError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW((void)UserInfo::Deserialize("{\"coin\": 1"), RecordError);
    EXPECT_THROW((void)UserInfo::Deserialize("42"), RecordError);
}
