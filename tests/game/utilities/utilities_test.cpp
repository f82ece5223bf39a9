/*
 * Exercises level loading, the singleton base, child removal, persistence across scenes and
 * periodic housekeeping against a headless engine. Tests create their objects directly or through
 * scene builders registered by name, let scene loads or stepped frames apply the effects, then
 * inspect the result. Tests that register builders unregister them at the end, so the names do not
 * carry over into later tests.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/load_scene_controller.h"
#include "game/utilities/auto_garbage_collect.h"
#include "game/utilities/dont_destroy_on_load.h"
#include "game/utilities/extended.h"
#include "game/utilities/singleton_mono_behavior.h"
#include "support/engine_fixture.h"

using namespace Engine;
using Vantor::Utilities::Extended;

namespace {

struct Director : Vantor::Utilities::SingletonMonoBehavior<Director> {};

class UtilitiesTest : public TestSupport::EngineTest {};

TEST_F(UtilitiesTest, LevelScenesAreNamedWithoutLeadingZeros) {
    for (const char* name : {"Level 7", "Level 10", "Level 1", "Menu"}) SceneManager::RegisterBuilder(name, [](Scene&) {});
    for (auto [level, name] : {std::pair{7, "Level 7"}, {10, "Level 10"}, {1, "Level 1"}}) {
        GamePlay::LoadSceneController::LoadLevel(level);
        // No frame runs between these requests, so the name is read while the load still waits,
        // and the next request replaces it.
        EXPECT_EQ(SceneManager::PendingName(), name);
    }
    GamePlay::LoadSceneController::LoadMenu();
    EXPECT_EQ(SceneManager::PendingName(), "Menu");
    Frames(1);

    // Beyond the last level there is: back to the menu rather than a load that fails.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level 7"));
    // The highest level registered here is 10, so 11 has no scene to load.
    GamePlay::LoadSceneController::LoadLevel(11);
    EXPECT_EQ(SceneManager::PendingName(), "Menu");
    for (const char* name : {"Level 7", "Level 10", "Level 1", "Menu"}) SceneManager::UnregisterBuilder(name);
}

TEST_F(UtilitiesTest, SecondSingletonRemovesItselfAndTheNextSceneTakesOver) {
    SceneManager::RegisterBuilder("One", [](Scene&) { GameObject::Create("first")->AddComponent<Director>(); });
    SceneManager::RegisterBuilder("Two", [](Scene&) { GameObject::Create("next")->AddComponent<Director>(); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    Director* first = Director::Instance();
    ASSERT_NE(first, nullptr);

    auto* intruder = GameObject::Create("intruder");
    intruder->AddComponent<Director>();
    // The duplicate is looked for only after a frame has run; by then its whole object must be
    // gone, not just the component.
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveScene().Find("intruder"), nullptr);
    EXPECT_EQ(Director::Instance(), first);

    SceneManager::LoadScene("Two");
    Frames(1);
    ASSERT_NE(Director::Instance(), nullptr);
    // A new component could land at the old address, so the name proves the change of instance,
    // not the pointer.
    EXPECT_EQ(Director::Instance()->name(), "next");
    SceneManager::UnregisterBuilder("One");
    SceneManager::UnregisterBuilder("Two");
}

TEST_F(UtilitiesTest, RemoveAllChildHonoursTheCondition) {
    Extended::RemoveAllChild(nullptr);  // nothing to do, no crash
    auto* lonely = GameObject::Create("lonely");
    Extended::RemoveAllChild(lonely);
    EXPECT_EQ(lonely->childCount(), 0u);

    auto* root = GameObject::Create("root");
    for (int i = 0; i < 6; ++i) GameObject::Create("c" + std::to_string(i), root);
    // True means remove: c1, c3 and c5 end in an odd digit and go, while c0, c2 and c4 stay in
    // order.
    Extended::RemoveAllChild(root, [](GameObject& child) { return (child.name.back() - '0') % 2 == 1; });
    Frames(1);
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->GetChild(0)->name, "c0");
    EXPECT_EQ(root->GetChild(1)->name, "c2");
    EXPECT_EQ(root->GetChild(2)->name, "c4");

    Extended::RemoveAllChild(root);
    Frames(1);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(UtilitiesTest, DontDestroyOnLoadKeepsTheObjectAndItsChildren) {
    SceneManager::RegisterBuilder("Start", [](Scene&) {
        auto* services = GameObject::Create("Services");
        GameObject::Create("Ads", services);
        // Only the parent carries the component; Ads must survive through its parent.
        services->AddComponent<Vantor::Utilities::DontDestroyOnLoad>();
    });
    SceneManager::RegisterBuilder("Next", [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
    GameObject* services = SceneManager::PersistentScene().Find("Services");
    ASSERT_NE(services, nullptr);
    EXPECT_NE(services->Find("Ads"), nullptr);
    SceneManager::UnregisterBuilder("Start");
    SceneManager::UnregisterBuilder("Next");
}

TEST_F(UtilitiesTest, HousekeepingRunsAtOnceThenEveryThreeSecondsOfGameTime) {
    auto* gc = GameObject::Create("gc")->AddComponent<Vantor::Utilities::AutoGarbageCollect>();
    Frames(1);
    EXPECT_EQ(gc->passCount(), 1);
    // 360 frames of 1/60 s make 6 seconds: the pass from the first frame plus two more, one for
    // each 3 seconds, gives 3.
    Frames(60 * 6);
    EXPECT_EQ(gc->passCount(), 3);
    // Frames still step, but game time stands still, so no pass falls due.
    Time::SetTimeScale(0);
    Frames(60 * 6);
    EXPECT_EQ(gc->passCount(), 3);
}

}  // namespace
