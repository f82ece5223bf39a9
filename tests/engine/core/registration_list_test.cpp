// Registration lists and scene roots leave in constant time without changing the order of what stays: the
// physics world steps its bodies, and a scene lists its roots, in the order they came.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registration_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

std::vector<int> Values(const Engine::RegistrationList<int>& list) {
    std::vector<int> out;
    for (int* p : list) out.push_back(*p);
    return out;
}

TEST(RegistrationList, KeepsTheOrderThroughRemovalsCompactionAndRemovalDuringAWalk) {
    std::vector<int> items(200);
    for (int i = 0; i < 200; ++i) items[size_t(i)] = i;
    Engine::RegistrationList<int> list;
    for (int& i : items) list.Add(&i);
    list.Add(&items[3]);  // once only
    EXPECT_EQ(list.size(), 200u);
    // Every other one leaves, some while the list is being walked.
    for (int* p : list) {
        if (*p % 2 == 1 && *p < 100) list.Remove(p);
    }
    for (int i = 101; i < 200; i += 2) EXPECT_TRUE(list.Remove(&items[size_t(i)]));
    EXPECT_FALSE(list.Remove(&items[1]));
    int extra = 1000;
    list.Add(&extra);  // squeezes the holes out
    std::vector<int> expected;
    for (int i = 0; i < 200; i += 2) expected.push_back(i);
    expected.push_back(1000);
    EXPECT_EQ(Values(list), expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_TRUE(list.Remove(&items[0]));
    EXPECT_FALSE(list.Contains(&items[0]));
    expected.erase(expected.begin());
    EXPECT_EQ(list.Snapshot().size(), expected.size());
    EXPECT_EQ(Values(list), expected);
}

class SceneRootsTest : public TestSupport::EngineTest {};

TEST_F(SceneRootsTest, DestroyedRootsLeaveTheOthersInOrderAndFindSkipsThem) {
    Engine::Scene& scene = Engine::SceneManager::ActiveScene();
    std::vector<Engine::GameObject*> made;
    for (int i = 0; i < 100; ++i) made.push_back(Engine::GameObject::Create("root" + std::to_string(i)));
    for (int i = 0; i < 100; i += 3) Engine::Destroy(made[size_t(i)]);
    Frames(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0) expected.push_back("root" + std::to_string(i));
    Engine::GameObject::Create("late");  // after the holes are squeezed out
    expected.push_back("late");
    std::vector<std::string> names;
    for (Engine::GameObject* r : scene.roots()) names.push_back(r->name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(scene.rootCount(), expected.size());
    EXPECT_EQ(scene.Find("root3"), nullptr);
    ASSERT_NE(scene.Find("root4"), nullptr);
    EXPECT_EQ(scene.Find("root4")->name, "root4");
    scene.DestroyAll();
    EXPECT_EQ(scene.rootCount(), 0u);
    EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
