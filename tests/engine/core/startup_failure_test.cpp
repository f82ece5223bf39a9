// A run whose start-up fails ends as failed, with the reason, instead of sitting on a half-started scene and
// reporting success; other components' failures are logged and the game goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "engine/content/content_error.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

enum class Hook { Awake, Start, Update };

// Throws from one hook, as a loader of the player record does when the record cannot be read.
struct Thrower : Component {
    Hook hook = Hook::Start;
    void Fail(Hook h) {
        if (h == hook) throw std::runtime_error("number overflow parsing '1e999'");
    }
    void Awake() override { Fail(Hook::Awake); }
    void Start() override { Fail(Hook::Start); }
    void Update() override { Fail(Hook::Update); }
};
struct FailingStep : Thrower, StartupStep {};
struct FailingHelper : Thrower {};

class StartupFailureTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        SceneManager::UnregisterBuilder("Boot");
        SceneManager::UnregisterBuilder("Broken");
        EngineTest::TearDown();
    }
    template <class T>
    void BootWith(Hook hook) {
        SceneManager::RegisterBuilder("Boot", [hook](Scene& scene) {
            GameObject::CreateIn(scene, "Boot")->AddComponent<T>()->hook = hook;
        });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    }
};

TEST_F(StartupFailureTest, AFailingStartupStepEndsTheRunAsFailedWithItsReason) {
    for (Hook hook : {Hook::Awake, Hook::Start}) {
        Application::ResetForTests();
        BootWith<FailingStep>(hook);
        const int exitCode = Application::Run({.maxFrames = 120});
        EXPECT_EQ(exitCode, Application::STARTUP_FAILURE_EXIT_CODE);
        EXPECT_LE(Time::frameCount(), 1) << "the run ends at once";
        const std::string reason = Application::FailureReason();
        EXPECT_NE(reason.find(hook == Hook::Awake ? ".Awake on 'Boot' failed" : ".Start on 'Boot' failed"),
                  std::string::npos)
            << reason;
        EXPECT_NE(reason.find("number overflow parsing '1e999'"), std::string::npos) << reason;
        // Nothing later turns the failed run back into a success.
        Application::Quit(0);
        EXPECT_EQ(Application::ExitCode(), Application::STARTUP_FAILURE_EXIT_CODE);
    }
}

TEST_F(StartupFailureTest, OtherComponentsThatFailAreLoggedAndTheGameGoesOn) {
    for (Hook hook : {Hook::Awake, Hook::Start, Hook::Update}) {
        Application::ResetForTests();
        BootWith<FailingHelper>(hook);
        EXPECT_EQ(Application::Run({.maxFrames = 30}), 0);
        EXPECT_EQ(Time::frameCount(), 30);
        EXPECT_EQ(Application::FailureReason(), "");
    }
    // A start-up step failing later, in play, is no longer a start-up failure.
    Application::ResetForTests();
    BootWith<FailingStep>(Hook::Update);
    EXPECT_EQ(Application::Run({.maxFrames = 30}), 0);
}

TEST_F(StartupFailureTest, ASceneSwitchBrokenByItsContentEndsTheRun) {
    SceneManager::RegisterBuilder("Boot", [](Scene& scene) { GameObject::CreateIn(scene, "Boot"); });
    SceneManager::RegisterBuilder("Broken", [](Scene&) {
        throw ContentError("content/scenes/menu.json: object 'Play': field 'Button.onClick': unknown method");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    SceneManager::LoadScene("Broken");
    EXPECT_EQ(Application::Run({.maxFrames = 120}), Application::CONTENT_FAILURE_EXIT_CODE);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_NE(Application::FailureReason().find("content/scenes/menu.json: object 'Play'"), std::string::npos)
        << Application::FailureReason();

    // An unknown name keeps the current scene, so the game goes on.
    Application::ResetForTests();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
    SceneManager::LoadScene("No Such Scene");
    EXPECT_EQ(Application::Run({.maxFrames = 30}), 0);
    EXPECT_NE(SceneManager::ActiveScene().Find("Boot"), nullptr);
}

}  // namespace
