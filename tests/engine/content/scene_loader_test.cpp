#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/content/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

enum class Mode { Off = 0, Slow = 1, Fast = 2 };

struct Target : Component {
    std::vector<std::string> calls;
    void Hit(const std::string& tag, GameObject* other) { calls.push_back("Hit:" + tag + ":" + (other ? other->name : "")); }
    void Ping() { calls.push_back("Ping"); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
};

struct Sensor : Component {
    float speed = 1;
    int count = 0;
    bool armed = false;
    std::string label;
    Mode mode = Mode::Off;
    Color tint;
    Vec2 offset;
    std::vector<int> steps;
    Ref<GameObject> partner;
    Ref<Target> target;
    Prefab spawn;
    Event<const std::string&, GameObject*> onHit;
    // What Awake could see: fields and references are wired before any Awake runs.
    bool targetSetAtAwake = false;
    void Awake() override { targetSetAtAwake = static_cast<bool>(target); }
};

TWINROLL_COMPONENT(Target, "Target") {
    r.Method("Hit", &Target::Hit).Method("Ping", &Target::Ping).Method("Count", &Target::Count);
}
TWINROLL_COMPONENT(Sensor, "Sensor") {
    r.Field("speed", &Sensor::speed)
        .Field("count", &Sensor::count)
        .Field("armed", &Sensor::armed)
        .Field("label", &Sensor::label)
        .Field("mode", &Sensor::mode)
        .Field("tint", &Sensor::tint)
        .Field("offset", &Sensor::offset)
        .Field("steps", &Sensor::steps)
        .Field("partner", &Sensor::partner)
        .Field("target", &Sensor::target)
        .Field("spawn", &Sensor::spawn)
        .Field("onHit", &Sensor::onHit);
}

class SceneLoaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Paths::ContentRoot();
        Paths::SetContentRoot(_dir.path());
        EnumNames<Mode>::Set({{"Off", 0}, {"Slow", 1}, {"Fast", 2}});
        SceneLoader::Install();
        _dir.Write("prefabs/blob.json", R"({
            "id": "self", "name": "Blob", "tag": "Red",
            "components": [ {"type": "Target"},
                            {"type": "Sensor", "speed": 2, "target": "self"} ],
            "children": [ {"id": "eye", "name": "Eye", "components": [ {"type": "Target"} ]} ]
        })");
    }
    void TearDown() override {
        EngineTest::TearDown();
        Paths::SetContentRoot(_oldRoot);
    }
    // Loads a one-object scene file and returns the error message ("" when it loaded).
    std::string LoadError(const std::string& objectsJson) {
        _dir.Write("scenes/broken.json", "{\"objects\": [" + objectsJson + "]}");
        if (SceneManager::LoadSceneNow("broken")) return "";
        return SceneManager::LastError();
    }

    TestSupport::TempDir _dir;
    std::filesystem::path _oldRoot;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndPrefabInstances) {
    _dir.Write("scenes/test_room.json", R"({
      // designers may leave comments
      "objects": [
        { "id": "hub", "name": "Hub", "tag": "Blue", "layer": 6, "position": [1, 2], "rotation": 90, "scale": 2,
          "components": [ { "type": "Sensor", "speed": 3.5, "count": 4, "armed": true, "label": "go",
                            "mode": "Fast", "tint": "#ff000080", "offset": [0.5, -1], "steps": [1, 2, 3],
                            "partner": "far", "target": "far", "spawn": "blob",
                            "onHit": [ {"target": "far", "method": "Target.Hit"},
                                       {"target": "far", "method": "Target.Ping"} ] } ],
          "children": [ { "name": "Child", "active": false } ] },
        { "id": "far", "name": "Far", "components": [ {"type": "Target"} ] },
        { "prefab": "blob", "id": "b1", "position": [5, 0],
          "overrides": { "Sensor": {"speed": 9}, "Eye:Target": {"enabled": false},
                         "Eye:GameObject": {"active": false, "tag": "Blue"} } }
      ]
    })");
    ASSERT_TRUE(SceneManager::LoadSceneNow("test_room")) << SceneManager::LastError();
    Scene& scene = SceneManager::ActiveScene();
    GameObject* hub = scene.Find("Hub");
    GameObject* far = scene.Find("Far");
    ASSERT_TRUE(hub && far);
    EXPECT_EQ(hub->tag, "Blue");
    EXPECT_EQ(hub->layer, 6);
    EXPECT_FLOAT_EQ(hub->transform().position().x, 1);
    EXPECT_FLOAT_EQ(hub->transform().rotation(), 90);
    EXPECT_FLOAT_EQ(hub->transform().localScale().y, 2);
    EXPECT_FALSE(hub->Find("Child")->activeSelf());

    auto* s = hub->GetComponent<Sensor>();
    EXPECT_FLOAT_EQ(s->speed, 3.5f);
    EXPECT_EQ(s->count, 4);
    EXPECT_TRUE(s->armed);
    EXPECT_EQ(s->label, "go");
    EXPECT_EQ(s->mode, Mode::Fast);
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(s->offset, Vec2(0.5f, -1));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->partner.Get(), far);
    EXPECT_EQ(s->target.Get(), far->GetComponent<Target>());
    EXPECT_TRUE(s->targetSetAtAwake);

    // Content-bound listeners run first, then code listeners.
    s->onHit.AddListener([&](const std::string&, GameObject*) { far->GetComponent<Target>()->calls.push_back("code"); });
    s->onHit.Invoke("Red", hub);
    EXPECT_EQ(far->GetComponent<Target>()->calls, (std::vector<std::string>{"Hit:Red:Hub", "Ping", "code"}));

    // The prefab instance: its own ids are local, overrides applied, position from the instance.
    GameObject* blob = scene.Find("Blob");
    ASSERT_TRUE(blob);
    EXPECT_FLOAT_EQ(blob->transform().position().x, 5);
    EXPECT_FLOAT_EQ(blob->GetComponent<Sensor>()->speed, 9);
    EXPECT_EQ(blob->GetComponent<Sensor>()->target.Get(), blob->GetComponent<Target>());
    EXPECT_FALSE(blob->Find("Eye")->GetComponent<Target>()->enabled());
    EXPECT_FALSE(blob->Find("Eye")->activeSelf());
    EXPECT_EQ(blob->Find("Eye")->tag, "Blue");

    // And the prefab named in a field can be instantiated at run time.
    GameObject* spawned = s->spawn.Instantiate(nullptr, Vec3{7, 7, 0});
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->name, "Blob");
    EXPECT_TRUE(spawned->GetComponent<Sensor>()->targetSetAtAwake);
}

TEST_F(SceneLoaderTest, BrokenContentNamesFileObjectAndField) {
    struct Case {
        const char* objects;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"id": "a", "name": "Door", "components": [{"type": "Nope"}]})",
         {"content/scenes/broken.json", "object 'Door (id a)'", "unknown component type 'Nope'"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "sped": 1}]})",
         {"object 'Door'", "field 'Sensor.sped'", "unknown field 'sped'"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "speed": "fast"}]})",
         {"field 'Sensor.speed'", "expected a number"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "target": "ghost"}]})",
         {"object 'Door'", "field 'Sensor.target'", "no object with id 'ghost'"}},
        {R"({"id": "d", "name": "Door", "components": [{"type": "Sensor", "target": "d"}]})",
         {"field 'Sensor.target'", "has no", "Target"}},
        {R"({"id": "d", "name": "Door", "components": [{"type": "Target"}, {"type": "Sensor", "onHit": [{"target": "d", "method": "Target.Fly"}]}]})",
         {"field 'Sensor.onHit[0]'", "unknown method 'Target.Fly'"}},
        {R"({"id": "d", "name": "Door", "components": [{"type": "Target"}, {"type": "Sensor", "onHit": [{"target": "d", "method": "Target.Count"}]}]})",
         {"field 'Sensor.onHit[0]'", "does not take this event's arguments"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "mode": "Warp"}]})", {"field 'Sensor.mode'", "unknown value"}},
        {R"({"name": "Door", "postion": [1, 2]})", {"field 'postion'", "unknown key"}},
        {R"({"id": "x", "name": "A"}, {"id": "x", "name": "B"})", {"object 'B (id x)'", "used twice"}},
        {R"({"prefab": "nothing", "name": "P"})", {"object 'P'", "no prefab named 'nothing'"}},
        {R"({"prefab": "../secrets", "name": "P"})", {"not a prefab name"}},
        {R"({"name": "Door", "layer": 40})", {"field 'layer'", "unknown layer"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Eye:GameObject": {"visible": false}}})",
         {"object 'P'", "unknown key 'visible'"}},
    };
    for (const auto& c : cases) {
        std::string error = LoadError(c.objects);
        ASSERT_FALSE(error.empty()) << c.objects;
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_TRUE(SceneManager::LastErrorWasContent());
        EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 0u) << "a broken scene leaves nothing half-built";
    }
}

TEST_F(SceneLoaderTest, InvalidJsonIsReportedWithTheFile) {
    _dir.Write("scenes/garbled.json", "{ \"objects\": [ { ");
    EXPECT_FALSE(SceneManager::LoadSceneNow("garbled"));
    EXPECT_NE(SceneManager::LastError().find("content/scenes/garbled.json: not valid JSON"), std::string::npos);
}

TEST_F(SceneLoaderTest, LevelNamesMapToLevelFiles) {
    _dir.Write("levels/level_12.json", R"({"objects": [{"name": "L12"}]})");
    EXPECT_EQ(SceneLoader::FileForScene("Level 12").filename(), "level_12.json");
    EXPECT_TRUE(SceneLoader::FileForScene("Level 13").empty());
    EXPECT_TRUE(SceneLoader::FileForScene("../levels/level_12").empty());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level 12"));
    EXPECT_NE(SceneManager::ActiveScene().Find("L12"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneLoaderTest, LoadingAFileDirectlyAlsoWiresFieldsBeforeAwake) {
    auto file = _dir.Write("scenes/direct.json", R"({"objects": [
        {"id": "t", "name": "T", "components": [{"type": "Target"}]},
        {"name": "S", "components": [{"type": "Sensor", "target": "t"}]}]})");
    SceneLoader::LoadFile(file, SceneManager::ActiveScene());
    auto* s = SceneManager::ActiveScene().Find("S")->GetComponent<Sensor>();
    EXPECT_TRUE(s->targetSetAtAwake);
}

}  // namespace
