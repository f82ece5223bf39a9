/*
 * Takes game objects through creation, activation, frames, scene loads and destruction and checks
 * what can be seen from outside. Probe's hooks append "id.Hook" to the shared g_log, so the order
 * of calls can be compared as a list of strings. Creation and activation act at once, while Start,
 * Update, Destroy and LoadScene take effect only when Frames runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// Lives outside the probes, so the last hooks of a destroyed probe can still be read.
std::vector<std::string> g_log;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class ObjectModelTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log outlives each test, so it is emptied here, after the fixture's own setup.
        g_log.clear();
    }
};

TEST_F(ObjectModelTest, HooksRunInFrameOrderAndStartOnlyOnce) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    // On an active object both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(2);
    // Two frames give one Start, ahead of the first Update, and two Updates.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(ObjectModelTest, InactiveObjectWaitsForAwakeUntilShown) {
    auto* parent = GameObject::Create("parent");
    // Must come before the component is added: on an active object Awake would already have run
    // inside AddComponent.
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    Frames(1);
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    // SetActive delivers both hooks within the call. Start is absent because no frame has run
    // since the object was shown.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    // The child's own flag was never touched; only the state that takes its parents into account
    // follows the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(ObjectModelTest, DestroyIsDeferredToEndOfFrameChildrenFirstAndRefsGoEmpty) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>("parent");
    auto* child = GameObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>("child");
    // A Ref does not keep its target alive. It turns empty when the target goes, so it can be
    // tested afterwards where a raw pointer would dangle.
    Ref<Probe> ref = probe->SelfRef<Probe>();
    Ref<GameObject> objRef = parent->SelfRef();
    g_log.clear();

    Destroy(parent);
    EXPECT_TRUE(ref);  // still usable for the rest of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // The frame's Update ran before the end-of-frame destruction; the child went before its parent.
    std::vector<std::string> teardown(g_log.end() - 4, g_log.end());
    // Each probe finishes its OnDisable and OnDestroy pair before the next one begins.
    EXPECT_EQ(teardown, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                                  "parent.OnDestroy"}));
}

TEST_F(ObjectModelTest, TransformsComposeThroughParents) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
    // 2), and moves by (10, 0) to (10, 2).
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);

    // Takes a world position, so the parent's transform has to be undone: the offset (-10, 0)
    // turns back to (0, 10) and halves to a local (0, 5).
    child->transform().SetPosition(Vec3{0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-4);

    // Reparenting keeps the world pose.
    child->SetParent(nullptr);
    // Without a parent, local and world values are the same, so the child now carries the rotation
    // of 90 and the scale of 2 it had from its parent.
    EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);
    EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
}

TEST_F(ObjectModelTest, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    SceneManager::RegisterBuilder("A", [](Scene&) { GameObject::Create("inA")->AddComponent<Probe>("inA"); });
    SceneManager::RegisterBuilder("B", [](Scene&) { GameObject::Create("inB"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto* keeper = GameObject::Create("keeper");
    // The keeper was created while A was active and would otherwise go with it, as inA does.
    SceneManager::MarkPersistent(*keeper);
    Ref<GameObject> keep = keeper->SelfRef();
    Ref<GameObject> inA = SceneManager::ActiveScene().Find("inA")->SelfRef();

    SceneManager::LoadScene("B");
    EXPECT_TRUE(inA);  // the load waits for the end of the frame
    Frames(1);
    EXPECT_FALSE(inA);
    EXPECT_TRUE(keep);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "B");
    EXPECT_NE(SceneManager::ActiveScene().Find("inB"), nullptr);
    // Builders are registered through static calls and not per test, so they are taken out again
    // here.
    SceneManager::UnregisterBuilder("A");
    SceneManager::UnregisterBuilder("B");
}

TEST_F(ObjectModelTest, UnknownSceneIsReportedAndCurrentSceneStays) {
    SceneManager::RegisterBuilder("Here", [](Scene&) { GameObject::Create("obj"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Here"));
    // An unknown name gives false and leaves its reason in LastError; the objects of the current
    // scene are not touched.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Level 999"));
    EXPECT_NE(SceneManager::LastError().find("Level 999"), std::string::npos);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Here");
    EXPECT_NE(SceneManager::ActiveScene().Find("obj"), nullptr);
    SceneManager::UnregisterBuilder("Here");
}

TEST_F(ObjectModelTest, ComponentLookupsWalkParentsAndChildren) {
    auto* root = GameObject::Create("root");
    root->AddComponent<Probe>("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    leaf->AddComponent<Probe>("leaf");
    auto* hidden = GameObject::Create("hidden", mid);
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);

    // The upward search starts at the object itself: the leaf finds its own probe, while mid has
    // none and reaches root's.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>()->id, "leaf");
    EXPECT_EQ(mid->GetComponentInParent<Probe>()->id, "root");
    // The object itself counts, so root and leaf make 2. The inactive one is skipped unless true
    // is passed, which makes 3.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 3u);
    // The path starts below the object asked, so root's own name is not part of it.
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    EXPECT_EQ(root->Find("mid/none"), nullptr);
}

}  // namespace
