// A scene loaded during play runs its physics steps on the same beat as when it is the first scene, so a level
// plays the same however long the menu or the levels before it ran.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

int fixedSteps = 0;

struct FixedStepCounter : Component {
    void FixedUpdate() override { ++fixedSteps; }
};

class SceneFixedStepTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fixedSteps = 0;
        SceneManager::RegisterBuilder("Before", [](Scene& scene) { GameObject::CreateIn(scene, "Menu"); });
        SceneManager::RegisterBuilder("Level", [](Scene& scene) {
            GameObject::CreateIn(scene, "Ball")->AddComponent<FixedStepCounter>();
        });
    }
    void TearDown() override {
        SceneManager::UnregisterBuilder("Before");
        SceneManager::UnregisterBuilder("Level");
        EngineTest::TearDown();
    }
    // The fixed steps of each of the level's first frames.
    std::vector<int> LevelStepsPerFrame() {
        std::vector<int> steps;
        fixedSteps = 0;
        for (int frame = 0; frame < 10; ++frame) {
            const int before = fixedSteps;
            Frames(1);
            steps.push_back(fixedSteps - before);
        }
        return steps;
    }
};

TEST_F(SceneFixedStepTest, ALevelLoadedAfterAnotherSceneStepsAsALevelOpenedFirst) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    const std::vector<int> openedFirst = LevelStepsPerFrame();

    // At 60 frames a second and 50 steps a second, these leave each a different part of a step unspent.
    for (int framesBefore : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << framesBefore << " frames in the scene before");
        Application::ResetForTests();
        Application::SetHeadlessFrameTime(1.0f / 60.0f);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Before"));
        Frames(framesBefore - 1);
        SceneManager::LoadScene("Level");
        Frames(1);  // the load happens at the end of this frame
        ASSERT_EQ(SceneManager::ActiveScene().name(), "Level");
        EXPECT_EQ(LevelStepsPerFrame(), openedFirst);
    }
}

}  // namespace
