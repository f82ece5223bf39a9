// A level that places a prefab may give a reference field, or a list of them, a value of its own: the
// instance's value replaces the prefab's whole, and the prefab's is never looked up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// Keeps an eye on other objects, as a camera keeps a list of what must stay in view.
struct Lookout : Component {
    std::vector<Ref<GameObject>> watched;
    Ref<GameObject> partner;
};

TWINROLL_COMPONENT(Lookout, "Lookout") {
    r.Field("watched", &Lookout::watched).Field("partner", &Lookout::partner);
}

class PrefabOverrideTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Paths::ContentRoot();
        Paths::SetContentRoot(_dir.path());
        SceneLoader::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Paths::SetContentRoot(_oldRoot);
    }

    TestSupport::TempDir _dir;
    std::filesystem::path _oldRoot;
};

// The names of the objects a lookout watches, in order ("-" for an empty reference).
std::vector<std::string> Names(const std::vector<Ref<GameObject>>& refs) {
    std::vector<std::string> names;
    for (const auto& r : refs) names.push_back(r ? r->name : "-");
    return names;
}

TEST_F(PrefabOverrideTest, AnInstancesReferencesReplaceItsPrefabs) {
    struct Case {
        const char* what;
        const char* prefabFields;    // the prefab's Lookout fields
        const char* overrideFields;  // the level's override of them
        std::vector<std::string> watched;
        std::string partner;  // "-" for none
    };
    const Case cases[] = {
        {"a longer list", R"("watched": ["a"])", R"("watched": ["a", "b", "c", "d", "e"])", {"A", "B", "C", "D", "E"}, "-"},
        {"a shorter list", R"("watched": ["a", "b", "c", "d", "e"])", R"("watched": ["c"])", {"C"}, "-"},
        {"an empty list", R"("watched": ["a", "b"])", R"("watched": [])", {}, "-"},
        {"a list without an object this level lacks", R"("watched": ["a", "missing"])", R"("watched": ["b"])", {"B"}, "-"},
        {"no partner", R"("partner": "a")", R"("partner": null)", {}, "-"},
        {"another partner", R"("partner": "missing")", R"("partner": "b")", {}, "B"},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string prefab = "lookout_" + std::to_string(++made);  // prefabs are read once per run
        _dir.Write("prefabs/" + prefab + ".json", std::string(R"({"name": "Lookout", "components": [{"type": "Lookout", )") +
                                               c.prefabFields + "}]}");
        std::string objects;
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            objects += std::string(R"({"id": ")") + id + R"(", "name": ")" + char(std::toupper(id[0])) + "\"},";
        }
        _dir.Write("scenes/room.json", R"({"objects": [)" + objects + R"({"prefab": ")" + prefab + R"(", "overrides": {"Lookout": {)" +
                                           c.overrideFields + "}}}]}");
        ASSERT_TRUE(SceneManager::LoadSceneNow("room")) << SceneManager::LastError();
        GameObject* lookout = SceneManager::ActiveScene().Find("Lookout");
        ASSERT_NE(lookout, nullptr);
        auto* l = lookout->GetComponent<Lookout>();
        EXPECT_EQ(Names(l->watched), c.watched);
        EXPECT_EQ(l->partner ? l->partner->name : "-", c.partner);
    }
}

// An instance that gives no value keeps the prefab's, resolved against the level's objects.
TEST_F(PrefabOverrideTest, AnInstanceWithoutAValueKeepsThePrefabs) {
    _dir.Write("prefabs/lookout_kept.json", R"({"name": "Lookout", "components": [{"type": "Lookout", "watched": ["a", "b"], "partner": "b"}]})");
    _dir.Write("scenes/room.json", R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"prefab": "lookout_kept"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("room")) << SceneManager::LastError();
    auto* l = SceneManager::ActiveScene().Find("Lookout")->GetComponent<Lookout>();
    EXPECT_EQ(Names(l->watched), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(l->partner ? l->partner->name : "-", "B");
}

}  // namespace
