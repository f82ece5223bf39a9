#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/content/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;
using UserDataModel::UserDataController;

namespace {

class StartSceneTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Storage::OpenMain(_dir.path() / "save.db");
        SceneLoader::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        UserDataController::UnloadUserData();
        Storage::CloseMain();
    }
    TestSupport::TempDir _dir;
};

TEST_F(StartSceneTest, BootCreatesTheRecordAndGoesToTheMenu) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot")) << SceneManager::LastError();
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Menu");
    EXPECT_EQ(Time::targetFrameRate(), 300);
    auto stored = Storage::Main().Get("user_info");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 1);
    EXPECT_EQ(UserDataController::GetTotalLife(), 3);
}

// Loading the player record is the game's start-up: when it throws, the run ends as failed with the reason
// instead of staying on the boot scene and reporting success.
TEST_F(StartSceneTest, AFailingStartEndsTheRunAsFailed) {
    Clock::SetSource([]() -> DateTime { throw std::runtime_error("the clock cannot be read"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot")) << SceneManager::LastError();
    const int exitCode = Application::Run({.maxFrames = 120});
    Clock::UseSystem();
    EXPECT_EQ(exitCode, Application::STARTUP_FAILURE_EXIT_CODE);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(Application::FailureReason(),
              "the game could not start: StartScene.Start on 'Boot' failed: the clock cannot be read");
}

// The boot scene cannot hand over to a broken menu: the run ends as failed, naming the file, instead of
// idling on an empty scene and reporting success.
TEST_F(StartSceneTest, ABrokenMenuEndsTheRunAsFailed) {
    TestSupport::TempDir content;
    std::filesystem::copy(Paths::ContentRoot(), content.path(), std::filesystem::copy_options::recursive);
    content.Write("scenes/menu.json", R"({"objects": [{"name": "Play", "layer": 2.5}]})");
    const auto oldRoot = Paths::ContentRoot();
    Paths::SetContentRoot(content.path());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot")) << SceneManager::LastError();
    const int exitCode = Application::Run({.maxFrames = 120});
    Paths::SetContentRoot(oldRoot);
    EXPECT_EQ(exitCode, Application::CONTENT_FAILURE_EXIT_CODE);
    EXPECT_LT(Time::frameCount(), 5);
    EXPECT_NE(Application::FailureReason().find("content/scenes/menu.json: object 'Play': field 'layer'"),
              std::string::npos)
        << Application::FailureReason();
}

}  // namespace
