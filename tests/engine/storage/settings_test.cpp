/*
 * Settings keeps changes in memory over the settings table of the main store. Its own reads see a
 * change at once, while the table gets it at Save or when the store is closed. The fixture
 * therefore opens the main store before each test and closes it afterwards.
 */
#include "engine/storage/settings.h"

#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "support/temp_dir.h"

using Engine::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Storage::OpenMain(dir.path() / "save.db"); }
    void TearDown() override {
        // Discard has to come first, because CloseMain would write whatever is still pending.
        Settings::Discard();
        Engine::Storage::CloseMain();
    }
    TestSupport::TempDir dir;
};

TEST_F(SettingsTest, DefaultsUntilSetAndSetValuesReadBackAtOnce) {
    EXPECT_EQ(Settings::GetInt("sfx", 1), 1);
    EXPECT_FALSE(Settings::HasKey("sfx"));
    Settings::SetInt("sfx", 0);
    EXPECT_EQ(Settings::GetInt("sfx", 1), 0);
    EXPECT_TRUE(Settings::HasKey("sfx"));
    Settings::SetString("name", "Red");
    EXPECT_EQ(Settings::GetString("name"), "Red");
    EXPECT_EQ(Settings::GetInt("name", 7), 7);  // not a number
}

TEST_F(SettingsTest, ChangesReachTheStoreOnlyWithSave) {
    Settings::SetInt("bgm", 0);
    EXPECT_FALSE(Engine::Storage::SettingsTable().Has("bgm"));
    Settings::Save();
    EXPECT_EQ(Engine::Storage::SettingsTable().Get("bgm"), "0");
    // A deletion is pending too: HasKey hides the key at once, but the row stays in the table
    // until the next Save.
    Settings::DeleteKey("bgm");
    EXPECT_FALSE(Settings::HasKey("bgm"));
    EXPECT_TRUE(Engine::Storage::SettingsTable().Has("bgm"));
    Settings::Save();
    EXPECT_FALSE(Engine::Storage::SettingsTable().Has("bgm"));
}

TEST_F(SettingsTest, SavedValuesSurviveReopeningAndUnsavedOnesAreDropped) {
    Settings::SetInt("sfx", 0);
    Settings::Save();
    Settings::SetInt("bgm", 0);
    Settings::Discard();  // as if the game stopped before saving
    // Reading after a reopen shows what the file holds: the saved 0 for "sfx", and nothing for
    // "bgm", which falls back to its default of 1.
    Engine::Storage::OpenMain(dir.path() / "save.db");
    EXPECT_EQ(Settings::GetInt("sfx", 1), 0);
    EXPECT_EQ(Settings::GetInt("bgm", 1), 1);
}

TEST_F(SettingsTest, ClosingTheStoreSavesPendingChanges) {
    Settings::SetInt("sfx", 0);
    Engine::Storage::CloseMain();
    Engine::Storage::OpenMain(dir.path() / "save.db");
    EXPECT_EQ(Settings::GetInt("sfx", 1), 0);
}

TEST_F(SettingsTest, SettingsAreKeptApartFromTheRecordTable) {
    Engine::Storage::Main().Set("sfx", "42");
    EXPECT_EQ(Settings::GetInt("sfx", 1), 1);
}
