// Tests share a process: what one test loads must not reach the next. A level controller reads its level
// number from the active scene's name, so a name left over from an earlier test turns a test's bare scene
// into a numbered level (a win then stores progress and leaves for the menu in the middle of the test).
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class FreshEngineTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        SceneManager::UnregisterBuilder("Level 12");
        EngineTest::TearDown();
    }
};

TEST_F(FreshEngineTest, TheResetLeavesAnEmptyUnnamedSceneWhateverWasLoadedBefore) {
    SceneManager::RegisterBuilder("Level 12", [](Scene& scene) { GameObject::CreateIn(scene, "Floor"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level 12"));
    ASSERT_EQ(SceneManager::ActiveScene().name(), "Level 12");
    GameObject::Create("Ball");

    Application::ResetForTests();
    EXPECT_EQ(SceneManager::ActiveScene().name(), "");
    EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 0u);
    EXPECT_EQ(GameObject::Create("Ball")->scene(), &SceneManager::ActiveScene());
}

}  // namespace
