// Destroying a whole scene: every object and component goes exactly once, children before their parents,
// also when a component's OnDestroy destroys roots still waiting their turn (and their children) on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

std::vector<std::string> g_destroyed;

class Recorder : public Engine::Component {
public:
    Engine::GameObject* alsoDestroy = nullptr;
    std::string makeOnDestroy;  // a new root this hook makes while the scene goes
    void OnDestroy() override {
        g_destroyed.push_back(gameObject().name);
        if (alsoDestroy) Engine::DestroyImmediate(alsoDestroy);
        if (!makeOnDestroy.empty()) Engine::GameObject::Create(makeOnDestroy)->AddComponent<Recorder>();
    }
};

class SceneTeardownTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        g_destroyed.clear();
        EngineTest::TearDown();
    }
};

TEST_F(SceneTeardownTest, EveryObjectGoesOnceWhenOnDestroyTakesOthersAlong) {
    Engine::Scene& scene = Engine::SceneManager::ActiveScene();
    std::vector<Engine::GameObject*> roots;
    for (int i = 0; i < 60; ++i) {
        Engine::GameObject* root = Engine::GameObject::Create("root" + std::to_string(i));
        root->AddComponent<Recorder>();
        for (int c = 0; c < 3; ++c) {
            Engine::GameObject::Create("root" + std::to_string(i) + "/child" + std::to_string(c), root)
                ->AddComponent<Recorder>();
        }
        roots.push_back(root);
    }
    Frames(1);
    // Roots go from the last; some take along roots a few places before them, or one of their own children.
    for (int i = 59; i >= 10; i -= 7) roots[size_t(i)]->GetComponent<Recorder>()->alsoDestroy = roots[size_t(i - 5)];
    // And some take along roots a few places after them (whichever way the scene is walked, some are ahead).
    for (int i = 0; i < 50; i += 7) roots[size_t(i)]->GetComponent<Recorder>()->alsoDestroy = roots[size_t(i + 6)];
    roots[30]->GetChild(0)->GetComponent<Recorder>()->alsoDestroy = roots[30]->GetChild(2);
    scene.DestroyAll();

    EXPECT_EQ(scene.rootCount(), 0u);
    std::map<std::string, int> times;
    for (const auto& name : g_destroyed) ++times[name];
    EXPECT_EQ(times.size(), 60u * 4u);
    for (const auto& [name, count] : times) EXPECT_EQ(count, 1) << name;
    // A parent's own components go after its children's.
    auto at = [&](const std::string& name) { return std::find(g_destroyed.begin(), g_destroyed.end(), name); };
    for (int i = 0; i < 60; ++i) {
        const std::string root = "root" + std::to_string(i);
        EXPECT_LT(at(root + "/child1"), at(root)) << root;
    }
}

TEST_F(SceneTeardownTest, RootsMadeByAHookWhileTheSceneGoesGoToo) {
    Engine::Scene& scene = Engine::SceneManager::ActiveScene();
    for (int i = 0; i < 40; ++i) {
        auto* recorder = Engine::GameObject::Create("root" + std::to_string(i))->AddComponent<Recorder>();
        if (i % 9 == 0) recorder->makeOnDestroy = "late" + std::to_string(i);
    }
    Frames(1);
    scene.DestroyAll();

    EXPECT_EQ(scene.rootCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
    std::map<std::string, int> times;
    for (const auto& name : g_destroyed) ++times[name];
    EXPECT_EQ(times.size(), 40u + 5u);
    for (const auto& [name, count] : times) EXPECT_EQ(count, 1) << name;
}

}  // namespace
