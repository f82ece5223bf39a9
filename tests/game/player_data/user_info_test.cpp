/*
 * Pins the text form of the player record: the exact JSON that Serialize writes, and what
 * Deserialize makes of good, incomplete and broken text. A field that is missing, null or
 * unreadable takes its default while the rest of the record is still read, and an unreadable one
 * also adds a line to the optional problems list. Text that is not a whole JSON object raises
 * RecordError instead. The tests share no state, and CreateNew gets fixed dates so that results do
 * not depend on the clock.
 */
#include "game/player_data/user_info.h"

#include <gtest/gtest.h>

using Engine::DateTime;
using UserDataModel::RecordError;
using UserDataModel::UserInfo;

TEST(UserInfoTest, WritesFieldsInDeclarationOrderWithAbsentValuesAsNull) {
    const UserInfo info = UserInfo::CreateNew(DateTime(2026, 12, 22, 9, 30));
    // The whole string is compared, so moving a field or leaving out a null one fails here. The
    // raw literals join with nothing between them.
    EXPECT_EQ(info.Serialize(),
              R"({"currentLevel":1,"totalLife":3,"coin":0,"lastLevel":null,"magnetDuration":0,"currentSkin":"0",)"
              R"("demoSkin":null,"numberSkinBought":0,"unlockSkin":["0"],"unlockProgress":{},"tutorialStep":0,)"
              R"("spinInfo":null,"dailyRewardInfo":{"dateCreate":"2026-12-22T09:30:00","collected":[]},)"
              R"("giftItem":[],"rate":false})");
}

TEST(UserInfoTest, EveryFieldRoundTrips) {
    // The seventh argument lies below the seconds, so a date format that stops at whole seconds
    // would lose it and break the equality.
    UserInfo info = UserInfo::CreateNew(DateTime(2026, 1, 2, 3, 4, 5, 6));
    info.currentLevel = 14;
    info.totalLife = -1;
    // Above 2,147,483,647, so coin has to stay 64 bits wide on both the writing and the reading
    // side.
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
    // The default list is not empty: even an explicit null gives the starting skin "0".
    EXPECT_EQ(fromMissing.unlockSkin, std::vector<std::string>{"0"});
    EXPECT_FALSE(fromMissing.lastLevel);
    EXPECT_FALSE(fromMissing.demoSkin);
    EXPECT_FALSE(fromMissing.spinInfo);
    EXPECT_FALSE(fromMissing.dailyRewardInfo);
}

TEST(UserInfoTest, AFieldThatCannotBeReadIsNamedWithItsValueAndTakesItsDefault) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each case has exactly one bad field, and the path in the message leads to the nested value,
    // as in collected[1] for the second entry. 5.0 is refused although it is whole, and 3000000000
    // is an integer too large for a signed 32-bit field.
    for (const Case c : {Case{R"({"coin":"many"})", R"(coin: expected an integer, got string "many")"},
                         Case{R"({"dailyRewardInfo":{"dateCreate":"2026-01-01","collected":[1,"2"]}})",
                              R"(dailyRewardInfo.collected[1]: expected an integer, got string "2")"},
                         Case{R"({"spinInfo":{"lastSpinTime":"soon"}})", R"(spinInfo.lastSpinTime: not a date-time: "soon")"},
                         Case{R"({"unlockProgress":{"5":true}})", "unlockProgress.5: expected an integer, got boolean true"},
                         Case{R"({"rate":1})", "rate: expected true or false, got number 1"},
                         Case{R"({"currentLevel":5.0})", "currentLevel: expected an integer, got number 5.0"},
                         Case{R"({"numberSkinBought":3000000000})", "numberSkinBought: number out of range: 3000000000"}}) {
        std::vector<std::string> problems;
        // Another field beside the bad one shows that the rest of the record is read.
        std::string json = c.json;
        // Position 1 is just after the opening brace, so {"rate":1} becomes
        // {"totalLife":8,"rate":1}. The trailing comma is valid because no case is an empty
        // object.
        json.insert(1, R"("totalLife":8,)");
        const UserInfo info = UserInfo::Deserialize(json, &problems);
        EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.json;
        EXPECT_EQ(info.totalLife, 8) << c.json;
    }
    // Only what is not a record at all cannot be read.
    EXPECT_THROW((void)UserInfo::Deserialize("{\"coin\": 1"), RecordError);
    // Valid JSON, but not an object.
    EXPECT_THROW((void)UserInfo::Deserialize("42"), RecordError);
}

TEST(UserInfoTest, TextThatIsNoRecordIsARecordErrorNeverACrash) {
    // Deep enough to exhaust the stack of a parser that recurses without a limit. It is also tried
    // below inside the unknown field x, so skipped values need the limit too.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    // 1e999 is beyond the range of a double, and the byte 0xff cannot occur in UTF-8.
    for (const std::string& text : {std::string(R"({"currentLevel":5,"coin":1e999})"), deep,
                                    "{\"x\":" + deep + "}", std::string("{\"coin\":\"\xff\"}"),
                                    std::string(R"({"coin":-1e999})")}) {
        try {
            (void)UserInfo::Deserialize(text);
            ADD_FAILURE() << "read " << text.substr(0, 40);
        } catch (const RecordError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("not valid JSON: ", 0), 0u) << e.what();
        }
    }
    // Nesting the record's own fields need, and a newer build's, is fine.
    std::vector<std::string> problems;
    const UserInfo info = UserInfo::Deserialize(R"({"coin":4,"season":{"a":[[{"b":[1]}]]}})", &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(info.coin, 4);
}
