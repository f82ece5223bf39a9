/*
 * Runs SaveTool's show, reset and restore operations on a real store file in a temporary folder.
 * UserDataController and SaveTool meet in the one main store: the controller writes a record
 * there, the tool shows or moves it, and a later LoadUserData proves what the game would then
 * start with. Damaged and kept-aside records are planted by writing straight to their keys.
 * Refusals are checked through the text of SaveToolError.
 */
#include "game/player_data/save_tool.h"

#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

using UserDataModel::SaveTool;
using UserDataModel::SaveToolError;
using UserDataModel::UserDataController;

class SaveToolTest : public ::testing::Test {
protected:
    // The controller is static, so a record left in memory by an earlier test is dropped before
    // this test's store is opened.
    void SetUp() override {
        Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 22, 9, 30));
        UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(dir.path() / "save.db");
    }
    // The record is unloaded while the store is still open, and the store is closed before `dir`
    // is destroyed with the fixture.
    void TearDown() override {
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Engine::Clock::UseSystem();
    }
    static Engine::KeyValueStore& Store() { return Engine::Storage::Main(); }
    static SaveTool::Shown Show() { return SaveTool::ShowRecord(Store()); }
    // Joins the notes so that a test can search for a phrase without depending on which note holds
    // it.
    static std::string Notes(const SaveTool::Shown& shown) {
        std::string all;
        for (const auto& note : shown.notes) all += note + "\n";
        return all;
    }
    TestSupport::TempDir dir;
};

TEST_F(SaveToolTest, ShowsTheRecordAsJsonAndEverythingElseAsNotes) {
    SaveTool::Shown shown = Show();
    EXPECT_TRUE(shown.json.empty());
    EXPECT_NE(Notes(shown).find("No player record"), std::string::npos);
    UserDataController::UpdateCoin(250);
    // Planted by hand under the damaged prefix; it has to turn up in the notes and stay out of the
    // JSON.
    Store().Set(std::string(UserDataController::DAMAGED_PREFIX) + "2026-12-01T00:00:00", "{broken");
    shown = Show();
    // The JSON is all a program reading it gets: it parses as a whole.
    const auto json = nlohmann::ordered_json::parse(shown.json);
    EXPECT_EQ(json.at("coin"), 250);
    EXPECT_LT(shown.json.find("currentLevel"), shown.json.find("rate"));
    EXPECT_NE(Notes(shown).find("user_info.damaged.2026-12-01T00:00:00"), std::string::npos) << Notes(shown);
    EXPECT_EQ(shown.json.find("damaged"), std::string::npos);
}

// Covers text that breaks off, valid JSON whose number exceeds the range of a double, and brackets
// nested 70000 deep.
TEST_F(SaveToolTest, ARecordThatCannotBeReadAtAllIsAClearError) {
    for (const std::string& stored : {std::string("{broken"), std::string(R"({"currentLevel":5,"coin":1e999})"),
                                      std::string(70000, '[') + std::string(70000, ']')}) {
        Store().Set(UserDataController::STORE_KEY, stored);
        try {
            (void)Show();
            // Only the first 40 characters are printed, because the nested case is 140000
            // characters long.
            ADD_FAILURE() << "showed " << stored.substr(0, 40);
        } catch (const SaveToolError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
            // nlohmann::json starts its own messages with this prefix; the user should get the
            // tool's wording instead.
            EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
        }
    }
    // The loop has already required this record to throw, so what is left to check is that the
    // message quotes the offending number.
    Store().Set(UserDataController::STORE_KEY, R"({"currentLevel":5,"coin":1e999})");
    try {
        (void)Show();
    } catch (const SaveToolError& e) {
        EXPECT_NE(std::string(e.what()).find("1e999"), std::string::npos) << e.what();
    }
}

TEST_F(SaveToolTest, AFieldTheGameWillResetIsNamedInTheNotes) {
    Store().Set(UserDataController::STORE_KEY, R"({"currentLevel":7,"coin":"abc"})");
    const auto shown = Show();
    EXPECT_EQ(nlohmann::ordered_json::parse(shown.json).at("coin"), "abc");  // shown as stored
    EXPECT_NE(Notes(shown).find("coin: expected an integer, got string \"abc\""), std::string::npos) << Notes(shown);
}

TEST_F(SaveToolTest, ResetMakesTheNextStartCreateANewRecordAndKeepsABackup) {
    UserDataController::UpdateCoin(250);
    const std::string old = Store().Get(UserDataController::STORE_KEY).value();
    // The key is removed, not filled with defaults; the new record comes from the next load, with
    // 0 coins in place of 250.
    SaveTool::ResetRecord();
    EXPECT_FALSE(Store().Has(UserDataController::STORE_KEY));
    const auto backups = Store().Keys(SaveTool::BACKUP_PREFIX);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Store().Get(backups[0]), old);
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
}

TEST_F(SaveToolTest, RestorePutsAKeptRecordBackAndKeepsTheCurrentOneAside) {
    UserDataController::UpdateCoin(250);
    SaveTool::ResetRecord();
    const std::string backup = Store().Keys(SaveTool::BACKUP_PREFIX).at(0);
    UserDataController::UpdateCoin(3);  // a new game since
    const std::string newGame = Store().Get(UserDataController::STORE_KEY).value();

    EXPECT_TRUE(SaveTool::RestoreRecord(backup).empty());
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 250);
    std::vector<std::string> keptValues;
    for (const auto& key : Store().Keys(SaveTool::BACKUP_PREFIX)) keptValues.push_back(Store().Get(key).value());
    // Searched by value because the new backup's key is not known here. The clock stands still, so
    // reset and restore set their records aside at the same instant.
    EXPECT_NE(std::find(keptValues.begin(), keptValues.end(), newGame), keptValues.end());
}

TEST_F(SaveToolTest, RestoreRefusesWhatIsNotAReadableKeptRecord) {
    UserDataController::UpdateCoin(250);
    const std::string current = Store().Get(UserDataController::STORE_KEY).value();
    const std::string damaged = std::string(UserDataController::DAMAGED_PREFIX) + "2026-12-01T00:00:00";
    Store().Set(damaged, R"({"coin":1e999})");
    // This value would parse as a record, so the refusal has to come from the key.
    Store().Set("notification.channel", R"({"coin":9})");
    struct Case {
        std::string key;
        const char* says;
    };
    for (const Case& c : {Case{"notification.channel", "is not a kept-aside record"},
                          Case{UserDataController::STORE_KEY, "is not a kept-aside record"},
                          Case{std::string(SaveTool::BACKUP_PREFIX) + "never", "there is no record"},
                          Case{damaged, "cannot be read"}}) {
        try {
            (void)SaveTool::RestoreRecord(c.key);
            ADD_FAILURE() << "restored " << c.key;
        } catch (const SaveToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // After all four refusals the live record is unchanged and no backup was made, so a restore
    // has to check its source before it writes.
    EXPECT_EQ(Store().Get(UserDataController::STORE_KEY), current);
    EXPECT_TRUE(Store().Keys(SaveTool::BACKUP_PREFIX).empty());
}

TEST_F(SaveToolTest, RestoringARecordWithAMistypedFieldNamesIt) {
    const std::string key = std::string(UserDataController::DAMAGED_PREFIX) + "2026-12-01T00:00:00";
    Store().Set(key, R"({"currentLevel":9,"coin":"abc"})");
    // A mistyped field does not block a restore: it yields one note, and level 9 still reaches the
    // game.
    const auto notes = SaveTool::RestoreRecord(key);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("coin"), std::string::npos);
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 9);
}
