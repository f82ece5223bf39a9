/*
 * Drives the scene loader with JSON written into a temporary content folder, then checks either
 * the live objects it made or the text of the error it gave. Small components declared here are
 * registered by name, so the JSON can set their fields, link them by object id and bind their
 * methods to events. The fixture points the content root at the folder and installs the loader
 * before a test writes its own files and loads them through SceneManager. The failure tests are
 * mostly tables: each row goes into a scene file, and the error must contain every listed piece.
 * The remaining tests cover field rules at registration, limits on nesting, and how scene names
 * map to files.
 */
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
#include "support/hostile_json.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// The text names used in JSON do not come from this declaration: SetUp registers them, and a name
// added here must be added there too before content can use it.
enum class Mode { Off = 0, Slow = 1, Fast = 2 };
// Has no registered names on purpose. The rules test expects the text "Second" to be refused with
// "these values have no names", while the number 1 loads.
enum class Unnamed { First = 0, Second = 1 };

// Logs each call as text in one list, so a single comparison checks which methods ran, with what
// arguments and in what order.
struct Target : Component {
    std::vector<std::string> calls;
    // Takes the same arguments as Sensor::onHit, so a binding passes them through. A null object
    // is logged with an empty name: tag "Red" gives "Hit:Red:".
    void Hit(const std::string& tag, GameObject* other) { calls.push_back("Hit:" + tag + ":" + (other ? other->name : "")); }
    // Takes no arguments, yet it may be bound to an event that has two; the event's arguments are
    // then dropped.
    void Ping() { calls.push_back("Ping"); }
    // The counterexample for bindings: an int is neither the event's argument list nor an empty
    // one, so naming this method in onHit fails the load.
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
};

// Holds one field of each kind the loader reads, with no rules attached, so a failure here is
// about the type of a value or the lookup of a reference. The defaults differ from the values the
// tests write, so a field the loader skipped would show up.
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
    // Content gives an object id here as well, but the reference resolves to the Target component
    // on that object. An object that exists without one is an error, just as a missing object is.
    Ref<Target> target;
    // Set from a prefab's name and turned into objects later, when code calls Instantiate.
    Prefab spawn;
    Event<const std::string&, GameObject*> onHit;
    // What Awake could see: fields and references are wired before any Awake runs.
    bool targetSetAtAwake = false;
    // Recorded at this moment because looking at target after the load could not tell a reference
    // wired before Awake from one wired after it.
    void Awake() override { targetSetAtAwake = static_cast<bool>(target); }
};

// These strings are the part after the dot in a binding such as "Target.Hit". A method left out of
// this list is unknown to content, as the "Target.Fly" case shows.
TWINROLL_COMPONENT(Target, "Target") {
    r.Method("Hit", &Target::Hit).Method("Ping", &Target::Ping).Method("Count", &Target::Count);
}
// The strings are both the JSON keys and the names in error messages ("Sensor.speed"), so renaming
// one here breaks the scene texts and the expected errors below. The key "enabled" is not listed,
// yet content can set it on a component.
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

// A component whose fields carry rules: what it cannot work without, ranges and choices.
struct Gauge : Component {
    // Null counts as not set, so an override of null on a prefab that had a target fails the
    // required rule again.
    Ref<Target> target;
    // Required and limited to choices at once. An empty string is reported as missing, not as an
    // unknown choice.
    std::string colour;
    // Both ends belong to the range: 0 and 1 load, while -0.25 and 1.5 are refused.
    float level = 0;
    int count = 1;
    Mode mode = Mode::Off;
    Unnamed unnamed = Unnamed::First;
    // The choices apply to each entry, and the error gives the index: ["Red", "Grey"] fails at
    // 'Gauge.tags[1]'.
    std::vector<std::string> tags;
    std::vector<int> steps;
    // The rule limits the number of items, not their values. It applies when the key is given: []
    // is refused with "got 0", but a gauge that never mentions track loads with the empty default.
    std::vector<float> track;
};

TWINROLL_COMPONENT(Gauge, "Gauge") {
    // A rule with one bound is worded differently from one with two: min alone gives "at least 1",
    // max alone "at most 9", and both give "from 0 to 1". The tests compare these words.
    r.Field("target", &Gauge::target, {.required = true})
        .Field("colour", &Gauge::colour, {.required = true, .choices = {"Red", "Blue"}})
        .Field("level", &Gauge::level, {.min = 0, .max = 1})
        .Field("count", &Gauge::count, {.min = 1})
        .Field("mode", &Gauge::mode)
        .Field("unnamed", &Gauge::unnamed)
        .Field("tags", &Gauge::tags, {.choices = {"Red", "Blue", "Box"}})
        .Field("steps", &Gauge::steps, {.max = 9})
        .Field("track", &Gauge::track, {.minCount = 2});
}

// Gives each test its own content folder, holding just the blob prefab until the test writes more.
class SceneLoaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must be read before the next line replaces it, since TearDown hands it back to the tests
        // that follow.
        _oldRoot = Paths::ContentRoot();
        Paths::SetContentRoot(_dir.path());
        // Without these names "Fast" could not be read, and the errors could not list "Off, Slow
        // or Fast".
        EnumNames<Mode>::Set({{"Off", 0}, {"Slow", 1}, {"Fast", 2}});
        SceneLoader::Install();
        // The id "self" is local to the prefab, so each instance's Sensor points at the Target of
        // that same instance. The child has a Target of its own, which lets overrides address
        // "Eye:Target" apart from the one on the root.
        _dir.Write("prefabs/blob.json", R"({
            "id": "self", "name": "Blob", "tag": "Red",
            "components": [ {"type": "Target"},
                            {"type": "Sensor", "speed": 2, "target": "self"} ],
            "children": [ {"id": "eye", "name": "Eye", "components": [ {"type": "Target"} ]} ]
        })");
    }
    // The engine is shut down first, while the content root still points at the temporary folder.
    // The folder itself goes later, when the fixture is destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        Paths::SetContentRoot(_oldRoot);
    }
    // Loads a one-object scene file and returns the error message ("" when it loaded).
    std::string LoadError(const std::string& objectsJson) {
        // The text is pasted between the list's brackets, so it may hold several objects separated
        // by commas, as the duplicate id case does. The same file is rewritten on each call, so
        // the loader has to read a scene afresh each time it is loaded.
        _dir.Write("scenes/broken.json", "{\"objects\": [" + objectsJson + "]}");
        if (SceneManager::LoadSceneNow("broken")) return "";
        return SceneManager::LastError();
    }

    TestSupport::TempDir _dir;
    std::filesystem::path _oldRoot;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndPrefabInstances) {
    // "hub" refers to "far", which comes later in the list, so references can be resolved only
    // once the objects of the scene exist. The comment inside the JSON is part of the test: the
    // parser has to accept it.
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
    // An assertion rather than an expectation, because the lines below follow pointers that a
    // failed load would leave null.
    ASSERT_TRUE(SceneManager::LoadSceneNow("test_room")) << SceneManager::LastError();
    Scene& scene = SceneManager::ActiveScene();
    GameObject* hub = scene.Find("Hub");
    GameObject* far = scene.Find("Far");
    ASSERT_TRUE(hub && far);
    EXPECT_EQ(hub->tag, "Blue");
    EXPECT_EQ(hub->layer, 6);
    EXPECT_FLOAT_EQ(hub->transform().position().x, 1);
    EXPECT_FLOAT_EQ(hub->transform().rotation(), 90);
    // A single number scales both axes, so "scale": 2 must reach y as well.
    EXPECT_FLOAT_EQ(hub->transform().localScale().y, 2);
    // Inactive objects are still created and can still be found through their parent.
    EXPECT_FALSE(hub->Find("Child")->activeSelf());

    auto* s = hub->GetComponent<Sensor>();
    EXPECT_FLOAT_EQ(s->speed, 3.5f);
    EXPECT_EQ(s->count, 4);
    EXPECT_TRUE(s->armed);
    EXPECT_EQ(s->label, "go");
    EXPECT_EQ(s->mode, Mode::Fast);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(s->offset, Vec2(0.5f, -1));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->partner.Get(), far);
    // The same id "far" gives the object for partner and its Target component for this field; the
    // type of the field decides.
    EXPECT_EQ(s->target.Get(), far->GetComponent<Target>());
    EXPECT_TRUE(s->targetSetAtAwake);

    // Content-bound listeners run first, then code listeners.
    s->onHit.AddListener([&](const std::string&, GameObject*) { far->GetComponent<Target>()->calls.push_back("code"); });
    // "Red" and hub travel through the first binding and come out as "Hit:Red:Hub"; the second
    // binding ignores them.
    s->onHit.Invoke("Red", hub);
    EXPECT_EQ(far->GetComponent<Target>()->calls, (std::vector<std::string>{"Hit:Red:Hub", "Ping", "code"}));

    // The prefab instance: its own ids are local, overrides applied, position from the instance.
    GameObject* blob = scene.Find("Blob");
    ASSERT_TRUE(blob);
    EXPECT_FLOAT_EQ(blob->transform().position().x, 5);
    // The override's 9 replaces the prefab's 2.
    EXPECT_FLOAT_EQ(blob->GetComponent<Sensor>()->speed, 9);
    // The instance was given the id "b1", yet "self" inside the prefab still resolves, and to this
    // instance's own Target.
    EXPECT_EQ(blob->GetComponent<Sensor>()->target.Get(), blob->GetComponent<Target>());
    // "Eye:Target" reaches a component on the child, while "Eye:GameObject" sets properties of the
    // child itself, such as active and tag.
    EXPECT_FALSE(blob->Find("Eye")->GetComponent<Target>()->enabled());
    EXPECT_FALSE(blob->Find("Eye")->activeSelf());
    EXPECT_EQ(blob->Find("Eye")->tag, "Blue");

    // And the prefab named in a field can be instantiated at run time.
    GameObject* spawned = s->spawn.Instantiate(nullptr, Vec3{7, 7, 0});
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->name, "Blob");
    // An instance made by code follows the same order as a loaded one: references first, then
    // Awake.
    EXPECT_TRUE(spawned->GetComponent<Sensor>()->targetSetAtAwake);
}

TEST_F(SceneLoaderTest, BrokenContentNamesFileObjectAndField) {
    struct Case {
        const char* objects;
        // Each piece may appear anywhere in the message; their order is not checked.
        std::vector<std::string> expected;
    };
    // The rows cover unknown names of every sort used here (component, field, object, method, key,
    // prefab, layer), and links that find an object but not the right part of it. In the fifth row
    // the id "d" exists, but its object carries only a Sensor, so a Target reference to it is
    // refused.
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
        // Marks the failure as a fault in the content, in contrast to an unknown scene name, for
        // which this is false.
        EXPECT_TRUE(SceneManager::LastErrorWasContent());
        EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 0u) << "a broken scene leaves nothing half-built";
    }
}

// Values of the wrong type or out of range, wherever the loader reads them: each is refused naming the file,
// the object and the field, instead of ending the process or being cut into a different value.
TEST_F(SceneLoaderTest, HostileValuesAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* objects;
        std::vector<std::string> expected;
    };
    // Many numbers are chosen to turn into a plausible value if they were simply cut down.
    // 4294967302 is 2^32 + 6, which would become layer 6 in 32 bits. 18446744073709551615 is 2^64
    // - 1, which would become -1. 3000000000 is above the int maximum of 2147483647 and appears
    // with and without a fraction, since a parser may store the two differently. 1e39 and 1e300
    // are valid doubles but lie beyond the range of a float.
    const Case cases[] = {
        // The object itself.
        {R"({"name": []})", {"content/scenes/broken.json", "field 'name'", "expected a string"}},
        {R"({"id": 7, "name": "Door"})", {"object 'Door'", "field 'id'", "expected a string"}},
        {R"({"id": {"a": 1}})", {"field 'id'", "expected a string"}},
        {R"({"name": "Door", "tag": 3})", {"object 'Door'", "field 'tag'"}},
        {R"({"name": "Door", "layer": 4294967302})", {"object 'Door'", "field 'layer'"}},
        {R"({"name": "Door", "layer": 6.5})", {"field 'layer'", "whole number"}},
        {R"({"name": "Door", "active": "yes"})", {"field 'active'", "true or false"}},
        {R"({"name": "Door", "position": [1e300, 0]})", {"object 'Door'", "field 'position'", "out of range"}},
        {R"({"name": "Door", "rotation": 1e300})", {"field 'rotation'", "out of range"}},
        {R"({"name": "Door", "scale": -1e300})", {"field 'scale'", "out of range"}},
        {R"({"name": "Door", "scale": [1, "2"]})", {"field 'scale'", "expected numbers"}},
        {R"({"name": "Door", "children": [{"name": {"x": 1}}]})", {"field 'name'", "expected a string"}},
        {R"({"name": "Door", "children": {}})", {"field 'children'", "list"}},
        {R"({"name": "Door", "components": [{"type": []}]})", {"object 'Door'", "needs a \"type\""}},
        // Configured fields: integers are whole and within their type, floats finite.
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": -1.6e19}]})",
         {"object 'Door'", "field 'Sensor.count'", "from -2147483648 to 2147483647", "-1.6e+19"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": 3000000000.0}]})",
         {"field 'Sensor.count'", "from -2147483648 to 2147483647"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": 3000000000}]})",
         {"field 'Sensor.count'", "from -2147483648 to 2147483647"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": 18446744073709551615}]})",
         {"field 'Sensor.count'", "from -2147483648"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": 2.5}]})",
         {"field 'Sensor.count'", "expected a whole number"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "count": "4"}]})",
         {"field 'Sensor.count'", "expected a whole number"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "speed": 1e39}]})",
         {"field 'Sensor.speed'", "out of range"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "steps": [1, 2.5]}]})",
         {"field 'Sensor.steps[1]'", "whole number"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "offset": [0, 1e300]}]})",
         {"field 'Sensor.offset'", "out of range"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "tint": [1, 0, -1e300]}]})",
         {"field 'Sensor.tint'", "out of range"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "mode": 7}]})", {"field 'Sensor.mode'", "unknown value 7"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "mode": 1e10}]})", {"field 'Sensor.mode'"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "armed": 1}]})", {"field 'Sensor.armed'"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "enabled": "no"}]})", {"field 'Sensor.enabled'"}},
        // References and event bindings.
        {R"({"name": "Door", "components": [{"type": "Sensor", "partner": 5}]})",
         {"field 'Sensor.partner'", "expected an object id"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "target": ["far"]}]})",
         {"field 'Sensor.target'", "expected an object id"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "spawn": {"prefab": "blob"}}]})",
         {"field 'Sensor.spawn'", "expected a prefab name"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "onHit": [{"target": 5, "method": "Target.Ping"}]}]})",
         {"field 'Sensor.onHit[0]'"}},
        {R"({"name": "Door", "components": [{"type": "Sensor", "onHit": {"target": "x", "method": "Target.Ping"}}]})",
         {"field 'Sensor.onHit'", "list"}},
        // Prefab instances and their overrides.
        {R"({"prefab": "blob", "name": []})", {"field 'name'", "expected a string"}},
        {R"({"prefab": "blob", "id": 1})", {"field 'id'", "expected a string"}},
        {R"({"prefab": 5, "name": "P"})", {"object 'P'", "field 'prefab'"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Sensor": {"count": 1e20}}})",
         {"object 'P'", "field 'Sensor.count'", "whole number"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Sensor": {"speed": "fast"}}})",
         {"object 'P'", "field 'Sensor.speed'"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Sensor": {"target": 3}}})",
         {"object 'P'", "field 'Sensor.target'", "expected an object id"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Sensor": 4}})", {"object 'P'", "expected an object of fields"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Eye:GameObject": {"layer": 1e20}}})",
         {"object 'P'", "field 'layer'"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Eye:GameObject": {"active": 0}}})",
         {"object 'P'", "field 'active'"}},
        {R"({"prefab": "blob", "name": "P", "overrides": {"Eye:GameObject": {"position": [0, 1e300]}}})",
         {"object 'P'", "field 'position'"}},
        {R"({"prefab": "blob", "name": "P", "overrides": []})", {"object 'P'", "field 'overrides'"}},
    };
    for (const auto& c : cases) {
        std::string error = LoadError(c.objects);
        // Stops the test at the first text that loads, and prints that text, as there is no
        // message to search.
        ASSERT_FALSE(error.empty()) << c.objects;
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_TRUE(SceneManager::LastErrorWasContent());
        EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 0u) << "a broken scene leaves nothing half-built";
    }
}

// Required fields, ranges and choices: a level that breaks one fails naming the file, the object it placed
// and the field, with the range or the allowed values; a field set anywhere on the way (the object, its
// prefab, a nested prefab, the instance's overrides) counts as set.
TEST_F(SceneLoaderTest, FieldRulesAreCheckedWhereverTheFieldIsSet) {
    // A prefab that leaves its gauge's target to each instance, one that is complete, and one holding the
    // first as a child.
    _dir.Write("prefabs/gauge.json", R"({"id": "g", "name": "Gauge", "components": [{"type": "Target"},
        {"type": "Gauge", "colour": "Red"}], "children": [{"name": "Dial", "components": [
        {"type": "Gauge", "colour": "Blue", "target": "g"}]}]})");
    // Complete by itself: its target is its own root, so it loads without overrides. The rows
    // using it show that an override can still break a rule the prefab had met.
    _dir.Write("prefabs/full_gauge.json", R"({"id": "g", "name": "Full", "components": [{"type": "Target"},
        {"type": "Gauge", "colour": "Blue", "target": "g"}]})");
    // Places the gauge prefab under the name "Left" and leaves its target unset. An outer instance
    // must therefore reach through both levels with "Left:Gauge".
    _dir.Write("prefabs/gauge_pair.json", R"({"name": "Pair", "children": [{"prefab": "gauge", "name": "Left"}]})");
    // Ends with a comma so it can be put in front of another object. It supplies the id "t" that
    // the gauges point at.
    const std::string t = R"({"id": "t", "name": "T", "components": [{"type": "Target"}]}, )";
    // Builds a gauge that is valid as it stands and adds the given fields, which must start with a
    // comma. Some rows repeat "target" or "colour": the JSON then holds the key twice, and the
    // test relies on the later value winning.
    auto gauge = [&t](const std::string& fields) {
        return t + R"({"name": "Door", "components": [{"type": "Gauge", "target": "t", "colour": "Red")" + fields + "}]}";
    };
    struct Case {
        std::string objects;
        std::vector<std::string> expected;  // empty: the scene loads
    };
    // Rows with no expected pieces are as important as the others: they sit exactly on the limits
    // (level 0 and 1, count 1, a step of 9, two track items) and would fail if a bound became
    // exclusive. A prefab's missing target is reported under the name of the instance in the
    // level, with the override text that would supply it.
    const Case cases[] = {
        // Required: missing, or given as nothing.
        {t + R"({"name": "Door", "components": [{"type": "Gauge", "colour": "Red"}]})",
         {"content/scenes/broken.json: object 'Door': field 'Gauge.target': is required but not set"}},
        {gauge(R"(, "target": null)"), {"object 'Door'", "field 'Gauge.target'", "is required"}},
        {gauge(R"(, "colour": "")"), {"object 'Door'", "field 'Gauge.colour'", "is required"}},
        // Choices and ranges.
        {gauge(R"(, "colour": "Green")"), {"field 'Gauge.colour'", "unknown value \"Green\" (expected Red or Blue)"}},
        {gauge(R"(, "tags": ["Red", "Grey"])"), {"field 'Gauge.tags[1]'", "unknown value \"Grey\" (expected Red, Blue or Box)"}},
        {gauge(R"(, "level": 1.5)"), {"object 'Door'", "field 'Gauge.level'", "expected a number from 0 to 1, got 1.5"}},
        {gauge(R"(, "level": -0.25)"), {"field 'Gauge.level'", "from 0 to 1, got -0.25"}},
        {gauge(R"(, "count": 0)"), {"field 'Gauge.count'", "expected a number of at least 1, got 0"}},
        {gauge(R"(, "steps": [3, 10])"), {"field 'Gauge.steps[1]'", "expected a number of at most 9, got 10"}},
        {gauge(R"(, "track": [4])"), {"object 'Door'", "field 'Gauge.track'", "expected at least 2 items, got 1"}},
        {gauge(R"(, "track": [])"), {"field 'Gauge.track'", "expected at least 2 items, got 0"}},
        {gauge(R"(, "track": [4, 5])"), {}},
        {gauge(R"(, "mode": "Fsat")"), {"field 'Gauge.mode'", "unknown value \"Fsat\" (expected Off, Slow or Fast)"}},
        {gauge(R"(, "mode": 5)"), {"field 'Gauge.mode'", "unknown value 5 (expected Off, Slow or Fast)"}},
        {gauge(R"(, "unnamed": "Second")"), {"field 'Gauge.unnamed'", "these values have no names"}},
        {gauge(R"(, "level": 0, "count": 1, "steps": [9], "tags": ["Box"], "mode": "Slow", "unnamed": 1)"), {}},
        {gauge(R"(, "level": 1, "colour": "Blue")"), {}},
        // Prefabs: the instance that placed the prefab is named, with the override that would set the field.
        {R"({"prefab": "gauge", "name": "G"})",
         {"content/scenes/broken.json: object 'G': field 'Gauge.target': is required but not set",
          R"("overrides": {"Gauge": {"target": ...}})"}},
        {R"({"prefab": "gauge_pair", "name": "P"})", {"object 'P'", "field 'Gauge.target'", R"({"Left:Gauge": {"target")"}},
        {R"({"prefab": "full_gauge", "name": "F", "overrides": {"Gauge": {"target": null}}})",
         {"object 'F'", "field 'Gauge.target'", "is required"}},
        {R"({"prefab": "full_gauge", "name": "F", "overrides": {"Gauge": {"colour": "Pink"}}})",
         {"object 'F'", "field 'Gauge.colour'", "expected Red or Blue"}},
        {R"({"prefab": "full_gauge", "overrides": {"Gauge": {"level": 0.5}}})", {}},
        {t + R"({"prefab": "gauge", "overrides": {"Gauge": {"target": "t"}}})", {}},
        {t + R"({"prefab": "gauge_pair", "overrides": {"Left:Gauge": {"target": "t"}}})", {}},
    };
    for (const auto& c : cases) {
        std::string error = LoadError(c.objects);
        if (c.expected.empty()) {
            EXPECT_EQ(error, "") << c.objects;
            // A scene that loaded has objects and no error, so the checks below do not apply to
            // it.
            continue;
        }
        ASSERT_FALSE(error.empty()) << c.objects;
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_TRUE(SceneManager::LastErrorWasContent());
        EXPECT_EQ(SceneManager::ActiveScene().rootCount(), 0u) << "a broken scene leaves nothing half-built";
    }
    // Made at run time a prefab is a template that the code making it may complete: it is made.
    EXPECT_NE(Prefab::Named("gauge").Instantiate(), nullptr);
}

// A range on a field that holds no number is a mistake of the registration, refused when it is made.
TEST(FieldRulesRegistration, RulesThatCannotApplyToTheFieldAreRefused) {
    // Never attached to an object: the rules are checked against the type of the field while
    // registering, so this test needs neither the fixture nor any content.
    struct Odd : Component {
        std::string name;
        int count = 0;
        bool flag = false;
    };
    EXPECT_THROW(ComponentRegistry::Register<Odd>("OddRange").Field("name", &Odd::name, {.min = 0}), std::invalid_argument);
    // A bool does not count as a number here, although C++ would convert it to one.
    EXPECT_THROW(ComponentRegistry::Register<Odd>("OddFlag").Field("flag", &Odd::flag, {.max = 1}), std::invalid_argument);
    // Choices are lists of text, so they are refused on an int even when the text looks like a
    // number.
    EXPECT_THROW(ComponentRegistry::Register<Odd>("OddChoice").Field("count", &Odd::count, {.choices = {"1"}}),
                 std::invalid_argument);
    // An item count has meaning only for a list; the field's name "count" plays no part.
    EXPECT_THROW(ComponentRegistry::Register<Odd>("OddCount").Field("count", &Odd::count, {.minCount = 2}),
                 std::invalid_argument);
    EXPECT_NO_THROW(ComponentRegistry::Register<Odd>("OddFine").Field("count", &Odd::count, {.min = 0, .max = 3}));
}

TEST_F(SceneLoaderTest, InvalidJsonIsReportedWithTheFile) {
    _dir.Write("scenes/garbled.json", "{ \"objects\": [ { ");
    EXPECT_FALSE(SceneManager::LoadSceneNow("garbled"));
    // The path in the message starts at "content/", not at the temporary folder, so the text is
    // the same on every run.
    EXPECT_NE(SceneManager::LastError().find("content/scenes/garbled.json: not valid JSON"), std::string::npos);
}

TEST_F(SceneLoaderTest, HostileFilesFailTheLoadNamingTheFileAndTheReason) {
    // The same text is tried in three ways: as a level, as a prefab placed in a scene, and as a
    // prefab made by code.
    for (const auto& hostile : TestSupport::HostileJsonTexts()) {
        _dir.Write("levels/level_7.json", hostile.text);
        _dir.Write("prefabs/hostile.json", hostile.text);
        EXPECT_FALSE(SceneManager::LoadSceneNow("Level 7")) << hostile.label;
        EXPECT_TRUE(SceneManager::LastErrorWasContent()) << hostile.label;
        // Taken before LoadError below runs another load, which sets a new error.
        const std::string error = SceneManager::LastError();
        EXPECT_NE(error.find("content/levels/level_7.json: not valid JSON: "), std::string::npos) << error;
        EXPECT_NE(error.find(hostile.reason), std::string::npos) << hostile.label << ": " << error;
        // A prefab file is read the same way, whether placed in a scene or made at run time.
        EXPECT_NE(LoadError(R"({"prefab": "hostile"})").find("prefabs/hostile.json: not valid JSON"), std::string::npos)
            << hostile.label;
        // An unreadable prefab yields null, whereas the merely incomplete gauge prefab in the
        // rules test is still made by code.
        EXPECT_EQ(Prefab::Named("hostile").Instantiate(), nullptr) << hostile.label;
    }
}

// {"name": "n0", "children": [{"name": "n1", "children": [ ... ]}]}, `depth` objects deep.
std::string NestedObjects(int depth, const std::string& innermost = "") {
    // The closing brackets are collected separately, so the text is built in one pass without
    // recursion, even for 20000 levels. The innermost text lands in the deepest children list, one
    // level below the last object; with a depth of 0 it is returned alone.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [";
        close += "]}";
    }
    return open + innermost + close;
}

TEST_F(SceneLoaderTest, ObjectsNestedTooDeeplyAreRefusedNamingTheFileAndTheLimit) {
    // 64 objects inside one another load; the 65th is refused, in a scene and through prefabs alike.
    _dir.Write("scenes/deep.json", "{\"objects\": [" + NestedObjects(64) + "]}");
    ASSERT_TRUE(SceneManager::LoadSceneNow("deep")) << SceneManager::LastError();
    EXPECT_NE(SceneManager::ActiveScene().Find("n0"), nullptr);

    // Names count from n0, so 'n64' is the 65th object and the first one past the limit.
    EXPECT_NE(LoadError(NestedObjects(65)).find("content/scenes/broken.json: object 'n64': objects nest deeper than 64 levels"),
              std::string::npos)
        << SceneManager::LastError();

    _dir.Write("prefabs/tower.json", NestedObjects(40));
    // 24 objects around a prefab 40 deep make exactly 64, so the limit runs on through the prefab,
    // and placing it adds no level of its own.
    EXPECT_EQ(LoadError(NestedObjects(24, R"({"prefab": "tower"})")), "");
    // One more makes 65. The error names the prefab's file, because the object that goes too deep
    // is written there.
    const std::string error = LoadError(NestedObjects(25, R"({"prefab": "tower"})"));
    EXPECT_NE(error.find("content/prefabs/tower.json"), std::string::npos) << error;
    EXPECT_NE(error.find("objects nest deeper than 64 levels"), std::string::npos) << error;

    // The level that used to take the loader's stack down: refused while parsing, before any object is made.
    const std::string huge = LoadError(NestedObjects(20000));
    EXPECT_NE(huge.find("content/scenes/broken.json: not valid JSON: nested deeper than"), std::string::npos) << huge;
}

TEST_F(SceneLoaderTest, LevelNamesMapToLevelFiles) {
    _dir.Write("levels/level_12.json", R"({"objects": [{"name": "L12"}]})");
    EXPECT_EQ(SceneLoader::FileForScene("Level 12").filename(), "level_12.json");
    // The name has the right form but there is no such file, so the answer is an empty path, not a
    // path to a missing file.
    EXPECT_TRUE(SceneLoader::FileForScene("Level 13").empty());
    // A name spelled as a path is refused even though levels/level_12.json exists.
    EXPECT_TRUE(SceneLoader::FileForScene("../levels/level_12").empty());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level 12"));
    EXPECT_NE(SceneManager::ActiveScene().Find("L12"), nullptr);
}

// A scene name comes from the command line: whatever it is, it names no file outside the content folder and
// at worst is an unknown scene.
TEST_F(SceneLoaderTest, OddSceneNamesAreUnknownScenes) {
    _dir.Write("scenes/menu.json", R"({"objects": [{"name": "M"}]})");
    // Lies in the content root, outside the scenes folder, so a name that climbs out with ".."
    // would have a real file to find.
    _dir.Write("secret.json", R"({"objects": [{"name": "Secret"}]})");
    // The long names exceed the usual 255 byte limit for a file name once ".json" is added: 251 +
    // 5 is 256. For "menu\0" the length 5 is given explicitly to keep the null character; read as
    // a C string it would be "menu", a scene that does exist.
    const std::string names[] = {std::string(251, 'a'),
                                 std::string(600, 'b'),
                                 "Level " + std::string(300, '9'),
                                 "../secret",
                                 "../../etc/passwd",
                                 "../../../../../../etc/passwd",
                                 _dir.path().string() + "/secret",
                                 "/etc/passwd",
                                 "scenes/../../secret",
                                 "..\\secret",
                                 std::string("menu\0", 5),
                                 "",
                                 "."};
    // Loaded first so that each refused name can be shown to leave its object "M" in place.
    ASSERT_TRUE(SceneManager::LoadSceneNow("menu"));
    for (const auto& name : names) {
        EXPECT_TRUE(SceneLoader::FileForScene(name).empty()) << name;
        EXPECT_FALSE(SceneManager::HasScene(name)) << name;
        EXPECT_FALSE(SceneManager::LoadSceneNow(name)) << name;
        // The whole message is compared, so the odd name must be repeated unchanged, including an
        // embedded null.
        EXPECT_EQ(SceneManager::LastError(), "no scene named '" + name + "'");
        EXPECT_FALSE(SceneManager::LastErrorWasContent());
        EXPECT_NE(SceneManager::ActiveScene().Find("M"), nullptr) << "an unknown scene leaves the current one";
    }
    // A prefab name that is too long is simply unknown: the query answers false, and a scene that
    // uses it fails with an ordinary error.
    EXPECT_FALSE(SceneLoader::PrefabExists(std::string(300, 'p')));
    EXPECT_NE(LoadError(R"({"prefab": ")" + std::string(300, 'p') + R"("})").find("no prefab named"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SceneLoaderTest, LoadingAFileDirectlyAlsoWiresFieldsBeforeAwake) {
    auto file = _dir.Write("scenes/direct.json", R"({"objects": [
        {"id": "t", "name": "T", "components": [{"type": "Target"}]},
        {"name": "S", "components": [{"type": "Sensor", "target": "t"}]}]})");
    // Goes around SceneManager and loads into the scene that is already active, so the order of
    // wiring and Awake must be kept by the loader itself and not by the scene change.
    SceneLoader::LoadFile(file, SceneManager::ActiveScene());
    auto* s = SceneManager::ActiveScene().Find("S")->GetComponent<Sensor>();
    EXPECT_TRUE(s->targetSetAtAwake);
}

}  // namespace
