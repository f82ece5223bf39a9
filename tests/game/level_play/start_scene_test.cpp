#include <gtest/gtest.h>

#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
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

}  // namespace
