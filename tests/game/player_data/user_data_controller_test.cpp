/*
 * Checks UserDataController against a real store file, comparing the record in memory with the
 * text written to disk. Most operations are called without an explicit load, since the controller
 * fetches or creates the record on first use. Tests then read the store back, either as raw text
 * or as a parsed UserInfo, and unload and load again where a value has to survive a restart.
 * Whether an operation saved at all is found by overwriting the stored record with a marker first.
 * Time is frozen and moved by hand, which makes cooldowns, daily gifts and the keys of damaged
 * records predictable.
 */
#include "game/player_data/user_data_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "support/temp_dir.h"

using Engine::Clock;
using Engine::DateTime;
using GamePlay::Config;
using UserDataModel::UserDataController;
using UserDataModel::UserInfo;

namespace {

// The frozen time at which each test begins; new records made at this point carry it as their
// calendar's creation date.
const DateTime START(2026, 12, 22, 9, 30);
// Not valid JSON, so no saved record can ever equal it.
constexpr const char* MARKER = "not written since";

// The controller, the clock, the configuration and the main store are shared by the whole process,
// so each test sets them up afresh and puts them back afterwards.
class UserDataControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ResetToDefaults();
        Clock::SetFixed(START);
        UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(dir.path() / "save.db");
    }
    void TearDown() override {
        // Unloading comes before closing, so the controller lets go of its record while its store
        // is still open.
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Clock::UseSystem();
        // Needed because a test may change a setting, as the free spin test does with the cooldown
        // hours.
        Config::ResetToDefaults();
    }

    static Engine::KeyValueStore& Store() { return Engine::Storage::Main(); }
    static std::optional<std::string> Raw() { return Store().Get(UserDataController::STORE_KEY); }
    // Throws if the key is absent, which fails the test. After MarkStore() the result means
    // something only once a save has replaced the marker.
    static UserInfo Stored() { return UserInfo::Deserialize(Raw().value()); }
    // Puts a marker in the store so that a following operation shows whether it saved.
    static void MarkStore() { Store().Set(UserDataController::STORE_KEY, MARKER); }
    // Compares text, so any rewrite counts, even one that stores the same values as before the
    // mark. A removed key would count too.
    static bool SavedSinceMark() { return Raw() != MARKER; }
    // Writes behind the controller's back: a record already in memory does not change, so callers
    // store the text while nothing is loaded and then load.
    static void StoreRecord(const std::string& json) { Store().Set(UserDataController::STORE_KEY, json); }

    TestSupport::TempDir dir;
};

TEST_F(UserDataControllerTest, FirstStartCreatesSavesAndReadsBackANewRecord) {
    // Confirms that the store starts out empty, so the record found later can only come from the
    // load.
    ASSERT_FALSE(Raw());
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 1);
    EXPECT_EQ(UserDataController::GetTotalLife(), 3);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "0");
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins(), std::vector<std::string>{"0"});
    EXPECT_FALSE(UserDataController::IsLastLevelWin());
    EXPECT_FALSE(UserDataController::IsDemoSkin());
    const UserInfo stored = Stored();
    // Loading alone has already saved the new record; no update was needed.
    EXPECT_EQ(stored, UserDataController::GetUserInfo());
    ASSERT_TRUE(stored.dailyRewardInfo);
    EXPECT_EQ(stored.dailyRewardInfo->dateCreate, START);
    // Spin data stays absent until something asks about spins, unlike the daily calendar, which
    // exists from creation.
    EXPECT_FALSE(stored.spinInfo);
}

TEST_F(UserDataControllerTest, AStoredValueThatReadsAsEmptyStartsANewRecord) {
    // An empty string, bare whitespace and a JSON null all count as having no record, which is
    // different from having a damaged one.
    for (const char* empty : {"", "  \n", "null"}) {
        UserDataController::UnloadUserData();
        StoreRecord(empty);
        UserDataController::LoadUserData();
        EXPECT_EQ(Stored(), UserInfo::CreateNew(START)) << '"' << empty << '"';
    }
    // Nothing was lost in these cases, so nothing is kept aside.
    EXPECT_TRUE(Store().Keys(UserDataController::DAMAGED_PREFIX).empty());
}

TEST_F(UserDataControllerTest, UpdateLevelStepsByOneAndIgnoresLowerLevels) {
    struct Case {
        int32_t level;
        int32_t expected;
        bool saves;
    };
    // With the player on level 5, finishing 3 or 4 changes nothing and does not save. Finishing 5
    // moves to 6, and so does 9, because the level goes up by one and does not jump to the level
    // passed in.
    for (const Case c : {Case{3, 5, false}, Case{4, 5, false}, Case{5, 6, true}, Case{9, 6, true}}) {
        // Set directly in memory and before the mark. The first access also loads the record,
        // which must not happen once the marker is in the store.
        UserDataController::GetUserInfo().currentLevel = 5;
        MarkStore();
        EXPECT_EQ(UserDataController::UpdateLevel(c.level), c.expected) << c.level;
        EXPECT_EQ(UserDataController::GetCurrentLevel(), c.expected);
        EXPECT_EQ(SavedSinceMark(), c.saves) << c.level;
        if (c.saves) {
            EXPECT_EQ(Stored().currentLevel, c.expected);
        }
    }
    // The loop leaves the level at 6; this call takes it to 26, so it is not held to single steps.
    UserDataController::ForceUpdateLevel();
    EXPECT_EQ(Stored().currentLevel, 26);
}

TEST_F(UserDataControllerTest, LevelWinIsKeptUntilCleared) {
    UserDataController::SetLevelWin(12, 700);
    // Dropping the record from memory forces the next load to read the win back from the store.
    UserDataController::UnloadUserData();
    UserDataController::LoadUserData();
    ASSERT_TRUE(UserDataController::IsLastLevelWin());
    ASSERT_NE(UserDataController::GetLastLevelData(), nullptr);
    EXPECT_EQ(UserDataController::GetLastLevelData()->lastLevelWin, 12);
    EXPECT_EQ(UserDataController::GetLastLevelData()->lastCoin, 700);
    UserDataController::ClearPreviousLevelData();
    // With no win pending the getter returns a null pointer, so callers have to check it before
    // use.
    EXPECT_EQ(UserDataController::GetLastLevelData(), nullptr);
    EXPECT_FALSE(Stored().lastLevel);
}

TEST_F(UserDataControllerTest, CoinsAndLivesHaveNoBoundButNeverWrapRound) {
    UserDataController::UpdateCoin(300);
    // 300 - 500 gives -200, which is stored as it is: a balance may go negative.
    UserDataController::UpdateCoin(-500);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), -200);
    EXPECT_EQ(Stored().coin, -200);
    // A new record has 3 lives, so this leaves -2.
    UserDataController::UpdateLife(-5);
    EXPECT_EQ(Stored().totalLife, -2);
    // From -200 the first addition fits, giving the maximum less 200. The second would overflow
    // and has to stop at the maximum instead of wrapping to a negative balance.
    UserDataController::UpdateCoin(std::numeric_limits<int64_t>::max());
    UserDataController::UpdateCoin(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), std::numeric_limits<int64_t>::max());
}

TEST_F(UserDataControllerTest, MagnetTimeNeverGoesBelowZero) {
    struct Case {
        int64_t before;
        int64_t change;
        int64_t after;
    };
    // 4 - 10 would be -6 and becomes 0, while 4 + 10 passes through as 14. The last case takes the
    // most negative change an int64_t can hold, which must also end at 0.
    for (const Case c : {Case{4, -10, 0}, Case{4, 10, 14}, Case{30, -30, 0}, Case{0, std::numeric_limits<int64_t>::min(), 0}}) {
        UserDataController::GetUserInfo().magnetDuration = c.before;
        UserDataController::UpdateMagnetDuration(c.change);
        EXPECT_EQ(UserDataController::GetMagneticDuration(), c.after);
        EXPECT_EQ(Stored().magnetDuration, c.after);
    }
}

TEST_F(UserDataControllerTest, SelectedSkinIsTheTrialSkinWhenOneIsSet) {
    // The chosen skin and the trial skin are separate fields: the trial hides the choice while it
    // is set, and clearing it brings skin 4 back without a new selection.
    UserDataController::UpdateSelectedSkin("4");
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "4");  // no trial at all
    UserDataController::DemoSkin("21");
    EXPECT_TRUE(UserDataController::IsDemoSkin());
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "21");
    EXPECT_EQ(Stored().demoSkin, "21");
    UserDataController::ClearDemoSkin();
    EXPECT_FALSE(UserDataController::IsDemoSkin());
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "4");
    // An empty string counts as no trial, just as an absent value does, but the two are stored
    // differently.
    EXPECT_EQ(Stored().demoSkin, "");  // cleared, not absent
    EXPECT_EQ(Stored().currentSkin, "4");
}

TEST_F(UserDataControllerTest, UnlockingAnOwnedSkinNeitherDuplicatesNorSaves) {
    UserDataController::UnlockSkin("7");
    EXPECT_EQ(Stored().unlockSkin, (std::vector<std::string>{"0", "7"}));
    // The first unlock has saved already, so the mark isolates the second one.
    MarkStore();
    UserDataController::UnlockSkin("7");
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins(), (std::vector<std::string>{"0", "7"}));
    EXPECT_TRUE(UserDataController::IsSkinUnlock("7"));
    EXPECT_FALSE(UserDataController::IsSkinUnlock("8"));
}

TEST_F(UserDataControllerTest, BuyingCountsEveryPurchaseEvenOfAnOwnedSkin) {
    UserDataController::BoughtSkin("11");
    EXPECT_EQ(Stored().numberSkinBought, 1);
    EXPECT_EQ(Stored().unlockSkin, (std::vector<std::string>{"0", "11"}));
    MarkStore();
    UserDataController::BoughtSkin("11");
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 2);
    EXPECT_FALSE(SavedSinceMark());  // the owned skin needs no save ...
    // Any operation that saves writes the whole record, so the pending count of 2 goes out
    // together with the rating.
    UserDataController::SetRating();
    EXPECT_EQ(Stored().numberSkinBought, 2);  // ... and the count goes with the next one
    EXPECT_TRUE(Stored().rate);
}

TEST_F(UserDataControllerTest, UnlockProgressStartsAtZeroAndCounts) {
    EXPECT_FALSE(UserDataController::IsInUnlockProgress("20"));
    MarkStore();
    // This getter also writes: asking about a skin with no entry creates one at 0 and saves it.
    EXPECT_EQ(UserDataController::GetUnlockProgress("20"), 0);
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(Stored().unlockProgress.at("20"), 0);
    UserDataController::UnlockProgress("20");
    EXPECT_EQ(UserDataController::GetUnlockProgress("20"), 1);
    UserDataController::UnlockProgress("22");  // a skin never seen counts from 0
    EXPECT_EQ(Stored().unlockProgress, (std::map<std::string, int32_t>{{"20", 1}, {"22", 1}}));
    MarkStore();
    // Only starts progress that does not exist yet. For skin 20 the count stays at 1 and nothing
    // is saved, while skin 8 below gets a new entry at 0.
    UserDataController::SetUnlockProgress("20");
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(UserDataController::GetUnlockProgress("20"), 1);
    UserDataController::SetUnlockProgress("8");
    EXPECT_EQ(Stored().unlockProgress.at("8"), 0);
}

TEST_F(UserDataControllerTest, TutorialStepsCount) {
    UserDataController::SetFinishStep();
    UserDataController::SetFinishStep();
    EXPECT_EQ(UserDataController::GetTutorialStep(), 2);
    EXPECT_EQ(Stored().tutorialStep, 2);
}

TEST_F(UserDataControllerTest, FreeSpinCoolsDownForTheConfiguredHours) {
    // The first question creates the spin data with the earliest possible time as its last spin,
    // so a new player can spin at once.
    EXPECT_TRUE(UserDataController::IsSpinAvailable());
    ASSERT_TRUE(Stored().spinInfo);  // created on first use and saved
    EXPECT_EQ(Stored().spinInfo->lastSpinTime, DateTime::MinValue());
    EXPECT_EQ(UserDataController::GetTotalSpin(), 0);

    UserDataController::Spin(true);
    EXPECT_FALSE(UserDataController::IsSpinAvailable());
    EXPECT_EQ(Stored().spinInfo->lastSpinTime, START);
    // The default cooldown is 8 hours, or 28800 seconds. After 28799 the spin is still refused,
    // and the next second opens it, so the limit itself counts as elapsed.
    Clock::Advance(8 * 3600 - 1);
    EXPECT_FALSE(UserDataController::IsSpinAvailable());
    Clock::Advance(1);
    EXPECT_TRUE(UserDataController::IsSpinAvailable());

    // An ad spin counts but leaves the cooldown where it was.
    UserDataController::Spin(false);
    EXPECT_TRUE(UserDataController::IsSpinAvailable());
    EXPECT_EQ(UserDataController::GetLastSpinTime(), START);
    EXPECT_EQ(Stored().spinInfo->totalSpinCount, 2);

    UserDataController::Spin(true);
    // Changed after the spin and still obeyed: the cooldown is worked out when availability is
    // asked, not fixed when spinning. Half an hour is the 1800 seconds advanced next.
    Config::FREE_SPIN_COOLDOWN_HOURS = 0.5f;
    Clock::Advance(1800);
    EXPECT_TRUE(UserDataController::IsSpinAvailable());
}

TEST_F(UserDataControllerTest, DailyGiftDayCountsFromTheRecordsCreation) {
    // Loading at START fixes the creation date before the clock moves; otherwise the first case to
    // touch the record would set it.
    UserDataController::LoadUserData();
    struct Case {
        double days;
        int32_t day;
    };
    // The results match the elapsed days rounded up, with a minimum of 1. Exactly 1.0 days is
    // still day 1, one second more (1/86400 of a day) is day 2, and 6.25 days is day 7.
    for (const Case c : {Case{0, 1}, Case{0.5, 1}, Case{1.0, 1}, Case{1.0 + 1.0 / 86400, 2}, Case{1.5, 2},
                         Case{2.0, 2}, Case{6.25, 7}, Case{10, 10}}) {
        Clock::SetFixed(START.AddDays(c.days));
        EXPECT_EQ(UserDataController::GetDailyReward(), c.day) << c.days << " days";
    }
}

TEST_F(UserDataControllerTest, DailyGiftIsAvailableOncePerDayClaimed) {
    UserDataController::LoadUserData();
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
    UserDataController::ClaimReward(1);
    EXPECT_EQ(Stored().dailyRewardInfo->collected, std::vector<int32_t>{1});
    Clock::SetFixed(START.AddDays(0.5));
    EXPECT_FALSE(UserDataController::IsDailyRewardAvailable());
    // The second gift opens at exactly one full day, although GetDailyReward still answers 1 at
    // that instant, as the cases of the previous test show.
    Clock::SetFixed(START.AddDays(1.0));
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
    // Anchored at creation: claiming late does not push the next day back.
    Clock::SetFixed(START.AddDays(1.9));
    UserDataController::ClaimReward(2);
    // Day 2 was claimed at 1.9 days, yet the next gift opens at 2.0, a tenth of a day later.
    // Counting from the claim would have put it at 2.9.
    Clock::SetFixed(START.AddDays(2.0));
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
    EXPECT_EQ(UserDataController::GetDailyRewardReceivedDay(), (std::vector<int32_t>{1, 2}));
}

TEST_F(UserDataControllerTest, MissingDailyCalendarIsStartedWhenNeeded) {
    // Accessing the record loads it with a calendar dated START, which is then removed to imitate
    // a record without one.
    UserDataController::GetUserInfo().dailyRewardInfo.reset();
    Clock::SetFixed(START.AddDays(3));
    EXPECT_TRUE(UserDataController::IsDailyRewardAvailable());
    EXPECT_EQ(Stored().dailyRewardInfo->dateCreate, START.AddDays(3));
    // Counting starts again from the new calendar, so this is day 1 and not the day 3 that START
    // would give.
    EXPECT_EQ(UserDataController::GetDailyReward(), 1);
}

TEST_F(UserDataControllerTest, GiftListIsTheRecordsOwnAndAnEmptyOneIsSaved) {
    // Has to come before the mark: a first access after it would load the marker as if it were the
    // player's record.
    UserDataController::LoadUserData();
    MarkStore();
    // Asking for an empty list causes a save; once the list has entries, asking again does not, as
    // the second mark shows.
    EXPECT_TRUE(UserDataController::GetGiftList().empty());
    EXPECT_TRUE(SavedSinceMark());
    UserDataController::SetGiftList({4, 19, 2, 22, 13});
    EXPECT_EQ(Stored().giftItem, (std::vector<int32_t>{4, 19, 2, 22, 13}));
    MarkStore();
    EXPECT_EQ(UserDataController::GetGiftList().size(), 5u);
    EXPECT_FALSE(SavedSinceMark());
    // Lists are handed out by reference: a change made through one is saved by the next save.
    UserDataController::GetTotalUnlockSKins().push_back("3");
    UserDataController::SaveData();
    EXPECT_EQ(Stored().unlockSkin.back(), "3");
}

TEST_F(UserDataControllerTest, RecordReloadKeepsAbsentValuesAbsent) {
    UserDataController::LoadUserData();
    // The second load reads what the first one saved, so an absent value must not come back as an
    // empty object or string.
    UserDataController::UnloadUserData();
    UserDataController::LoadUserData();
    const UserInfo& r = UserDataController::GetUserInfo();
    EXPECT_FALSE(r.lastLevel);
    EXPECT_FALSE(r.demoSkin);
    EXPECT_FALSE(r.spinInfo);
    // And values that are present but empty stay so.
    UserDataController::ClearDemoSkin();
    UserDataController::UnloadUserData();
    EXPECT_EQ(UserDataController::GetUserInfo().demoSkin, std::optional<std::string>(""));
}

TEST_F(UserDataControllerTest, OlderRecordTakesDefaultsForMissingFields) {
    StoreRecord(R"({"currentLevel": 7, "coin": 1234, "unlockSkin": ["0", "3"], "lastLevel": null})");
    // Moved 40 days on, so that a calendar started at this load can be told from one dated START.
    Clock::SetFixed(START.AddDays(40));
    UserDataController::LoadUserData();
    const UserInfo& r = UserDataController::GetUserInfo();
    EXPECT_EQ(r.currentLevel, 7);
    EXPECT_EQ(r.coin, 1234);
    EXPECT_EQ(r.unlockSkin, (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(r.totalLife, 3);
    EXPECT_EQ(r.currentSkin, "0");
    // An explicit null reads as absent and is not treated as damage.
    EXPECT_FALSE(r.lastLevel);
    // The calendar did not exist in that build: it starts now, and is saved.
    ASSERT_TRUE(Stored().dailyRewardInfo);
    EXPECT_EQ(Stored().dailyRewardInfo->dateCreate, START.AddDays(40));
    EXPECT_EQ(Stored().coin, 1234);
    // Missing fields are normal for an older record, so no copy is set aside.
    EXPECT_TRUE(Store().Keys(UserDataController::DAMAGED_PREFIX).empty());
}

TEST_F(UserDataControllerTest, FieldsOfANewerBuildAreKeptThroughSaves) {
    StoreRecord(R"({"currentLevel": 4, "season": {"pass": true}})");
    UserDataController::LoadUserData();
    // Makes the controller write the record out from memory, which is where a field it does not
    // know could get lost.
    UserDataController::UpdateCoin(10);
    // Reads the raw text as plain JSON, so the check does not depend on UserInfo exposing the
    // unknown field.
    const auto stored = nlohmann::json::parse(Raw().value());
    EXPECT_EQ(stored.at("season").at("pass"), true);
    EXPECT_EQ(stored.at("coin"), 10);
}

TEST_F(UserDataControllerTest, DamagedRecordIsKeptAsideAndANewOneStarted) {
    const std::vector<std::string> damaged = {
        "{\"currentLevel\": 5, \"coin\":",             // cut off mid-write
        "garbage \x01\x02",                            // not JSON at all
        "[1, 2, 3]",                                   // JSON, but no record
        R"({"currentLevel": 5, "coin": 1e999})",       // a number no double holds
    };
    // Kept copies are not cleared between rounds, so their number has to grow by one each time,
    // from 1 up to 4.
    for (size_t i = 0; i < damaged.size(); ++i) {
        UserDataController::UnloadUserData();
        StoreRecord(damaged[i]);
        UserDataController::LoadUserData();
        // The whole record starts again here: level 5 is not rescued from the cut-off text, nor
        // from the record with the oversized number.
        EXPECT_EQ(UserDataController::GetUserInfo(), UserInfo::CreateNew(START)) << damaged[i];
        EXPECT_EQ(Stored(), UserInfo::CreateNew(START)) << damaged[i];
        const auto kept = Store().Keys(UserDataController::DAMAGED_PREFIX);
        ASSERT_EQ(kept.size(), i + 1) << damaged[i];
        // Each damaged value is kept, byte for byte, under its own key.
        std::vector<std::string> values;
        for (const auto& key : kept) values.push_back(Store().Get(key).value());
        EXPECT_NE(std::find(values.begin(), values.end(), damaged[i]), values.end()) << damaged[i];
    }
    // All four copies are made at the same frozen instant. The first key listed is exactly the
    // prefix plus the time, so the others need names that differ from it for nothing to be
    // overwritten.
    EXPECT_EQ(Store().Keys(UserDataController::DAMAGED_PREFIX).front(),
              std::string(UserDataController::DAMAGED_PREFIX) + START.ToIso());
}

TEST_F(UserDataControllerTest, AFieldThatCannotBeReadTakesItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* stored;
        // The record read from it: the new record's values, with the kept fields changed.
        void (*expect)(UserInfo&);
    };
    // The loss is kept as small as possible. A bad plain field takes its default: 99999999999 is
    // above the int32_t maximum of 2147483647, and 5.0 is not accepted as an integer. In a list or
    // map only the bad entry goes, so ["0", 7, "3"] becomes "0" and "3". In a nested object the
    // sound fields stay: the spin count of 4 survives its unreadable time. A lastLevel that is not
    // an object becomes absent.
    const Case cases[] = {
        {R"({"currentLevel": 6, "coin": "lots", "totalLife": 9})",
         [](UserInfo& r) { r.currentLevel = 6, r.totalLife = 9; }},
        {R"({"currentLevel": 99999999999, "coin": 40})", [](UserInfo& r) { r.coin = 40; }},
        {R"({"currentLevel": 5.0, "coin": 40})", [](UserInfo& r) { r.coin = 40; }},
        {R"({"coin": 40, "unlockSkin": ["0", 7, "3"]})", [](UserInfo& r) { r.coin = 40, r.unlockSkin = {"0", "3"}; }},
        {R"({"coin": 40, "spinInfo": {"lastSpinTime": "yesterday", "totalSpinCount": 4}})",
         [](UserInfo& r) { r.coin = 40, r.spinInfo = UserDataModel::SpinInfo{Engine::DateTime::MinValue(), 4}; }},
        {R"({"coin": 40, "unlockProgress": {"5": true, "6": 2}})",
         [](UserInfo& r) { r.coin = 40, r.unlockProgress = {{"6", 2}}; }},
        {R"({"coin": 40, "dailyRewardInfo": {"dateCreate": "2026-12-01T00:00:00", "collected": [1, "2", 3]}})",
         [](UserInfo& r) { r.coin = 40, r.dailyRewardInfo = UserDataModel::DailyRewardInfo{DateTime(2026, 12, 1), {1, 3}}; }},
        {R"({"coin": 40, "lastLevel": 3})", [](UserInfo& r) { r.coin = 40; }},
    };
    for (const Case& c : cases) {
        UserDataController::UnloadUserData();
        // Removes the copies of the previous case, so that exactly one is expected each time.
        for (const auto& key : Store().Keys(UserDataController::DAMAGED_PREFIX)) Store().Remove(key);
        StoreRecord(c.stored);
        UserDataController::LoadUserData();
        // Built at the same frozen time as the load, so the creation date of a freshly made
        // calendar matches too.
        UserInfo expected = UserInfo::CreateNew(START);
        c.expect(expected);
        EXPECT_EQ(UserDataController::GetUserInfo(), expected) << c.stored;
        // The repaired record is already in the store after the load, without any further update.
        EXPECT_EQ(Stored(), expected) << c.stored;
        // The stored text is still kept aside as it was.
        const auto kept = Store().Keys(UserDataController::DAMAGED_PREFIX);
        ASSERT_EQ(kept.size(), 1u) << c.stored;
        EXPECT_EQ(Store().Get(kept[0]), c.stored);
    }
}

TEST_F(UserDataControllerTest, AGoodRecordIsNeverReplaced) {
    UserDataController::UpdateCoin(5000);
    UserDataController::UnlockSkin("13");
    const std::string good = Raw().value();
    // Compares the raw text after three reloads, so even a harmless rewrite in another form would
    // be noticed.
    for (int i = 0; i < 3; ++i) {
        UserDataController::UnloadUserData();
        UserDataController::LoadUserData();
    }
    EXPECT_EQ(Raw(), good);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 5000);
    EXPECT_TRUE(Store().Keys(UserDataController::DAMAGED_PREFIX).empty());
}

TEST_F(UserDataControllerTest, AStoreFileThatIsNotADatabaseIsKeptAsideAndTheGameSavesAfresh) {
    // The fixture has opened its own store, which is closed first so that the broken file can
    // become the main one.
    Engine::Storage::CloseMain();
    const auto broken = dir.path() / "broken.db";
    const std::string contents = "definitely not an SQLite file, but perhaps something a player cares about";
    // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
    // the store is opened.
    std::ofstream(broken) << contents;
    Engine::Storage::OpenMain(broken);
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 1);
    UserDataController::UpdateCoin(100);
    EXPECT_EQ(Stored().coin, 100);
    // The file is never rewritten: it is renamed, and its contents kept as they were.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 matches only at the start of the name, so this picks the files
        // that begin with the prefix.
        if (entry.path().filename().string().rfind("broken.db.damaged-", 0) == 0) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    // The extra parentheses keep the compiler from reading this line as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, contents);
}

TEST_F(UserDataControllerTest, SurvivesReopeningTheStore) {
    UserDataController::UpdateCoin(42);
    UserDataController::Spin(true);
    // A copy and not a reference, because the record in memory is about to be unloaded.
    const UserInfo before = UserDataController::GetUserInfo();
    UserDataController::UnloadUserData();
    // Goes further than unloading: the file itself is closed and opened again, so the values must
    // really have reached it.
    Engine::Storage::CloseMain();
    Engine::Storage::OpenMain(dir.path() / "save.db");
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetUserInfo(), before);
}

}  // namespace
