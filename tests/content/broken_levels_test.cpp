// Shipped levels with one thing broken, as a designer might break them: each fails its load with one
// message naming the level file, the object placed in it, the field and what is wrong (the range, or the
// allowed values), instead of loading a level whose object checks for the missing part at run time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content_run_fixture.h"
#include "engine/core/json_parse.h"
#include "engine/core/paths.h"
#include "engine/scene/scene_manager.h"
#include "support/temp_dir.h"

namespace {

using json = nlohmann::json;

// The first object of a level with this id, or else the first instance of this prefab.
json& Placed(json& level, const std::string& idOrPrefab) {
    for (auto& o : level["objects"]) {
        if (o.value("id", "") == idOrPrefab) return o;
    }
    for (auto& o : level["objects"]) {
        if (o.value("prefab", "") == idOrPrefab) return o;
    }
    throw std::runtime_error("the level places no '" + idOrPrefab + "'");
}

class BrokenLevelTest : public TestSupport::ContentRunTest {
protected:
    void SetUp() override {
        ContentRunTest::SetUp();
        _shipped = Engine::Paths::ContentRoot();
        std::filesystem::copy(_shipped, _copy.path(), std::filesystem::copy_options::recursive);
        Engine::Paths::SetContentRoot(_copy.path());
    }
    void TearDown() override {
        Engine::Paths::SetContentRoot(_shipped);
        ContentRunTest::TearDown();
    }
    // Loads level n after edit has changed its file; the loader's message, or "" when it loaded.
    std::string LoadEdited(int n, const std::function<void(json&)>& edit) {
        const auto file = _copy.path() / "levels" / ("level_" + std::to_string(n) + ".json");
        std::stringstream text;
        text << std::ifstream(_shipped / "levels" / file.filename()).rdbuf();
        json level = Engine::ParseJson<json>(text.str(), {.allowComments = true});
        edit(level);
        std::ofstream(file) << level.dump(2);
        if (Engine::SceneManager::LoadSceneNow("Level " + std::to_string(n))) return "";
        EXPECT_TRUE(Engine::SceneManager::LastErrorWasContent());
        return Engine::SceneManager::LastError();
    }

    std::filesystem::path _shipped;
    TestSupport::TempDir _copy;
};

TEST_F(BrokenLevelTest, AMissingPartOrAValueOutsideItsChoicesOrRangeFailsTheLoadNamingIt) {
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::vector<std::string> expected;  // empty: the level loads
    };
    const Case cases[] = {
        {3, [](json&) {}, {}},
        {3, [](json& l) { Placed(l, "spike")["overrides"]["Spike"].erase("checkPoint"); },
         {"content/levels/level_3.json: object 'Spikes': field 'Spike.checkPoint': is required but not set"}},
        {4, [](json& l) { Placed(l, "saw")["overrides"]["Saw"].erase("checkPoint"); },
         {"content/levels/level_4.json", "field 'Saw.checkPoint': is required"}},
        {5, [](json& l) { Placed(l, "portalIn")["overrides"]["Portal"].erase("other"); },
         {"object 'Portal In (id portalIn)': field 'Portal.other': is required"}},
        {5, [](json& l) { Placed(l, "portalIn")["overrides"]["Portal"]["direction"] = "Lfet"; },
         {"field 'Portal.direction': unknown value \"Lfet\" (expected Left, Right, Top or Bottom)"}},
        {2, [](json& l) { Placed(l, "blueGate")["overrides"]["Gate"]["collisionTag"] = "Green"; },
         {"object 'Blue Gate (id blueGate)'", "field 'Gate.collisionTag': unknown value \"Green\" (expected Red or Blue)"}},
        {1, [](json& l) { Placed(l, "redGate")["overrides"]["BasicGate"]["collisionTags"] = json::array(); },
         {"field 'BasicGate.collisionTags': is required"}},
        {3, [](json& l) { Placed(l, "key_red")["overrides"]["DoorKey"]["keyUi"] = nullptr; },
         {"content/levels/level_3.json", "field 'DoorKey.keyUi': is required"}},
        {2, [](json& l) { Placed(l, "plate")["overrides"]["ObjectTrigger"]["collisionTags"] = {"Red", "Bleu"}; },
         {"field 'ObjectTrigger.collisionTags[1]': unknown value \"Bleu\" (expected Red, Blue, Magnet, Enemy, Box, "
          "Water or Ground&Platform)"}},
        {4, [](json& l) { Placed(l, "lever")["overrides"]["JoyStickSwitch"]["actionDuration"] = -1; },
         {"field 'JoyStickSwitch.actionDuration': expected a number of at least 0, got -1"}},
        {1, [](json& l) { Placed(l, "frame")["overrides"]["Main Camera:CameraCinematics"]["returnEase"] = "OutQaud"; },
         {"object 'Level Frame (id frame)'", "field 'CameraCinematics.returnEase': unknown ease \"OutQaud\" (expected Linear, "
          "or In, Out or InOut followed by Sine, Quad,"}},
        {1, [](json& l) { Placed(l, "red")["overrides"]["CharacterHealthPoint"]["maxHp"] = 0; },
         {"field 'CharacterHealthPoint.maxHp': expected a number of at least 1, got 0"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadEdited(c.level, c.edit);
        if (c.expected.empty()) {
            EXPECT_EQ(error, "");
            continue;
        }
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The moving hazards of the shipped levels broken as a designer might break them: a saw's track cut to one
// point, a saw left without its checkpoint, a stroke of no time, a negative speed.
TEST_F(BrokenLevelTest, ABrokenMovingHazardFailsTheLoadNamingIt) {
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {9, [](json& l) { Placed(l, "moving_saw")["overrides"]["MovingSaw"]["points"] = {"start"}; },
         {"content/levels/level_9.json: object 'Drop Saw'", "field 'MovingSaw.points': expected at least 2 items, got 1"}},
        {9, [](json& l) { Placed(l, "moving_saw")["overrides"].erase("Carriage/Saw:Saw"); },
         {"content/levels/level_9.json: object 'Drop Saw'", "field 'Saw.checkPoint': is required"}},
        {10, [](json& l) { Placed(l, "moving_spike")["overrides"]["MovingSpike"]["timeUp"] = 0; },
         {"content/levels/level_10.json: object 'Cage Spikes'", "field 'MovingSpike.timeUp': expected a number of at least 0.01"}},
        {10, [](json& l) { Placed(l, "moving_saw")["overrides"]["MovingSaw"]["speed"] = -2; },
         {"content/levels/level_10.json", "field 'MovingSaw.speed': expected a number of at least 0.01, got -2"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadEdited(c.level, c.edit);
        ASSERT_FALSE(error.empty()) << "level " << c.level << " loaded";
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
    }
}

// The moving platforms of a shipped level broken the same ways: a speed of nothing, a track line through
// one point, a switch that is not in the level, a body left out, a flag that is not a flag.
TEST_F(BrokenLevelTest, ABrokenMovingPlatformFailsTheLoadNamingIt) {
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {15, [](json& l) { Placed(l, "bridge")["overrides"]["TriggerPlatform"]["speed"] = 0; },
         {"content/levels/level_15.json: object 'Bridge (id bridge)'",
          "field 'TriggerPlatform.speed': expected a number of at least 0.01, got 0"}},
        {15, [](json& l) { Placed(l, "bridge")["overrides"]["Track:LineDrawer"]["points"] = {"start"}; },
         {"content/levels/level_15.json: object 'Bridge (id bridge)'", "field 'LineDrawer.points': expected at least 2 items, got 1"}},
        {15, [](json& l) { Placed(l, "bridge")["overrides"]["TriggerPlatform"]["switches"] = {"plaet"}; },
         {"content/levels/level_15.json: object 'Bridge (id bridge)'", "field 'TriggerPlatform.switches", "plaet"}},
        {15, [](json& l) { Placed(l, "auto_moving_platform")["overrides"]["AutoMovingPlatform"]["platform"] = nullptr; },
         {"content/levels/level_15.json: object 'Shuttle'", "field 'AutoMovingPlatform.platform': is required"}},
        {15, [](json& l) { Placed(l, "bridge")["overrides"]["TriggerPlatform"]["useCinematic"] = "yes"; },
         {"content/levels/level_15.json: object 'Bridge (id bridge)'", "field 'TriggerPlatform.useCinematic'"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadEdited(c.level, c.edit);
        ASSERT_FALSE(error.empty()) << "level " << c.level << " loaded";
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The fans, springs and boxes of the shipped levels broken as a designer might break them: a fan column of no
// height, a fan left without its air area, a spring without the part that bounces, a box whose ground layer
// is misspelt, a box told to play a clip that does not exist.
TEST_F(BrokenLevelTest, ABrokenFanSpringOrBoxFailsTheLoadNamingIt) {
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {21, [](json& l) { Placed(l, "fan")["overrides"]["BigFan"]["height"] = 0; },
         {"content/levels/level_21.json: object 'Fan (id fan)'", "field 'BigFan.height': expected a number of at least 0.5, got 0"}},
        {21, [](json& l) { Placed(l, "fan")["overrides"]["BigFan"]["collider2D"] = nullptr; },
         {"content/levels/level_21.json: object 'Fan (id fan)'", "field 'BigFan.collider2D': is required"}},
        {22, [](json& l) { Placed(l, "spring")["overrides"]["Spring"]["obj"] = nullptr; },
         {"content/levels/level_22.json: object 'Spring (id spring)'", "field 'Spring.obj': is required"}},
        {22, [](json& l) { Placed(l, "box")["overrides"]["WoodBox"]["groundAndPlatformLayers"] = {"Grund"}; },
         {"content/levels/level_22.json: object 'Box (id box)'", "field 'WoodBox.groundAndPlatformLayers", "Grund"}},
        {23, [](json& l) { Placed(l, "raft")["overrides"]["WoodBox"]["dropInWater"] = "splosh"; },
         {"content/levels/level_23.json: object 'Raft (id raft)'", "field 'WoodBox.dropInWater'", "splosh"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadEdited(c.level, c.edit);
        ASSERT_FALSE(error.empty()) << "level " << c.level << " loaded";
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
    }
}

// The terrain specials of the shipped levels broken as a designer might break them: a passage cover without
// the renderer it fades, a rope bridge without its planks or pushed the wrong way, ice without its collider or
// with a starting state that is no state, and a hinged bridge (placed for the test) swinging past a half turn
// or without its hinge.
TEST_F(BrokenLevelTest, ATerrainSpecialWithoutItsPartsOrOutOfRangeFailsTheLoadNamingIt) {
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::vector<std::string> expected;
    };
    const auto withBridge = [](json& l, json overrides) {
        l["objects"].push_back({{"prefab", "bridge"}, {"name", "Drawbridge"}, {"position", {2, 3}},
                                {"overrides", {{"Bridge", std::move(overrides)}}}});
    };
    const Case cases[] = {
        {18, [](json& l) { Placed(l, "westPassage")["overrides"]["HiddenMap"]["renderder"] = nullptr; },
         {"content/levels/level_18.json: object 'West Passage (id westPassage)'", "field 'HiddenMap.renderder': is required"}},
        {18, [](json& l) { Placed(l, "ropeBridge")["overrides"]["Rope"]["links"] = json::array(); },
         {"object 'Rope Bridge (id ropeBridge)'", "field 'Rope.links': is required"}},
        {18, [](json& l) { Placed(l, "ropeBridge")["overrides"]["Rope"]["wiggle"] = -1; },
         {"object 'Rope Bridge (id ropeBridge)'", "field 'Rope.wiggle': expected a number of at least 0, got -1"}},
        {18, [](json& l) { Placed(l, "ropeBridge")["overrides"]["Rope"]["collisionTags"] = {"Red", "Bleu"}; },
         {"field 'Rope.collisionTags[1]': unknown value \"Bleu\""}},
        {19, [](json& l) { Placed(l, "poolIce")["overrides"]["Ice"]["collider2D"] = nullptr; },
         {"content/levels/level_19.json: object 'Pool Ice (id poolIce)'", "field 'Ice.collider2D': is required"}},
        {19, [](json& l) { Placed(l, "poolIce")["overrides"]["Ice"]["frozen"] = "yes"; },
         {"object 'Pool Ice (id poolIce)'", "field 'Ice.frozen': expected true or false, got \"yes\""}},
        {19, [&](json& l) { withBridge(l, {{"minAngle", -200}}); },
         {"content/levels/level_19.json: object 'Drawbridge'", "field 'Bridge.minAngle': expected a number from -180 to 180, got -200"}},
        {19, [&](json& l) { withBridge(l, {{"joint2D", nullptr}}); },
         {"object 'Drawbridge'", "field 'Bridge.joint2D': is required"}},
    };
    for (const auto& c : cases) {
        const std::string error = LoadEdited(c.level, c.edit);
        ASSERT_FALSE(error.empty()) << "level " << c.level << " loaded";
        for (const auto& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
