#pragma once
// Test bench for the record's calendar rules: a fresh player record in a throw-away save store, with the wall
// clock fixed at the moment the test names (tests move it with Clock::SetFixed) and the tunables at their
// defaults.
#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

class RecordOnFixedClockTest : public ::testing::Test {
protected:
    explicit RecordOnFixedClockTest(Engine::DateTime start) : _start(start) {}

    void SetUp() override {
        GamePlay::Config::ResetToDefaults();
        Engine::Clock::SetFixed(_start);
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(dir.path() / "save.db");
        UserDataModel::UserDataController::LoadUserData();
    }
    void TearDown() override {
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Engine::Clock::UseSystem();
        GamePlay::Config::ResetToDefaults();
    }

    TestSupport::TempDir dir;

private:
    Engine::DateTime _start;
};
