#include "game/player_data/save_tool.h"

#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

using UserDataModel::SaveTool;
using UserDataModel::UserDataController;

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 22, 9, 30));
        UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(dir.path() / "save.db");
    }
    void TearDown() override {
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Engine::Clock::UseSystem();
    }
    TestSupport::TempDir dir;
};

TEST_F(SaveToolTest, ShowsTheRecordOrSaysThereIsNone) {
    EXPECT_NE(SaveTool::ShowRecord().find("No player record"), std::string::npos);
    UserDataController::UpdateCoin(250);
    const std::string shown = SaveTool::ShowRecord();
    EXPECT_NE(shown.find("\"coin\": 250"), std::string::npos) << shown;
    EXPECT_LT(shown.find("currentLevel"), shown.find("rate"));
}

TEST_F(SaveToolTest, ShowsADamagedRecordAsSuch) {
    Engine::Storage::Main().Set(UserDataController::STORE_KEY, "{broken");
    const std::string shown = SaveTool::ShowRecord();
    EXPECT_NE(shown.find("cannot be read"), std::string::npos) << shown;
    EXPECT_NE(shown.find("{broken"), std::string::npos) << shown;
    UserDataController::LoadUserData();
    EXPECT_NE(SaveTool::ShowRecord().find(UserDataController::DAMAGED_PREFIX), std::string::npos);
}

TEST_F(SaveToolTest, ResetMakesTheNextStartCreateANewRecordAndKeepsABackup) {
    UserDataController::UpdateCoin(250);
    const std::string old = Engine::Storage::Main().Get(UserDataController::STORE_KEY).value();
    SaveTool::ResetRecord();
    EXPECT_FALSE(Engine::Storage::Main().Has(UserDataController::STORE_KEY));
    const auto backups = Engine::Storage::Main().Keys("user_info.backup.");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Engine::Storage::Main().Get(backups[0]), old);
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
}
