// A level that places a moving hazard, a gun or a laser wrongly fails its load with a message naming the
// file, the placed object and the field: a saw track of one point, a laser gun without its laser, a hub
// without lasers, a spider with a negative time, an unknown tag.
#include <gtest/gtest.h>

#include "placement_load.h"

namespace BallTest {
namespace {

using json = nlohmann::json;

// Loads small levels, each holding a checkpoint and one placed hazard, and checks what the loader
// says about them. LoadError turns a placement into such a level for the base class, and the test
// lists placements with the pieces of text their errors must contain. A row with an empty list is
// a placement that loads. Such a row stands next to the broken ones of its prefab, which differ
// from it in a field or lack its overrides.
class HazardContentTest : public PlacementLoadTest {
protected:
    // A level holding a checkpoint "cp" and `placed`.
    std::string LoadError(const json& placed) override {
        // The checkpoint has to be in the same level because the placements refer to it by its id.
        // The file name passed here is the one the messages are expected to repeat.
        return LoadLevelError(json::array({{{"id", "cp"}, {"prefab", "checkpoint"}, {"name", "Check"}}, placed}),
                              "content/levels/level_9.json");
    }
};

TEST_F(HazardContentTest, BrokenHazardsFailNamingTheFileTheObjectAndTheField) {
    // The least each prefab needs to load. A key names a component, with the child's path before a
    // colon when it sits on a child, as in Carriage/Saw:Saw.
    const json sawCp = {{"Carriage/Saw:Saw", {{"checkPoint", "cp"}}}};
    const json laserCp = {{"Beam:Laser", {{"checkPoint", "cp"}}}};
    const json hubCp = {{"Beam 0:Laser", {{"checkPoint", "cp"}}}, {"Beam 1:Laser", {{"checkPoint", "cp"}}}};
    // Takes base by value, so the shared constants stay as they are, and merges field by field.
    // Setting startPoint on Beam:Laser therefore keeps its checkPoint, and only the changed field
    // can fail; a key that base lacks, such as MovingSaw, is added.
    auto with = [](json base, const std::string& key, json fields) {
        for (auto& [k, v] : fields.items()) base[key][k] = v;
        return base;
    };
    // List positions in the messages count from 0, so the second tag is collisionTags[1]. An empty
    // lasers list is reported as missing, while a points list that is too short is reported with
    // its count. A brace list becomes a json object only if every element is a pair starting with
    // a string, so {"Red", "Green"} stays an array.
    const PlacementCase cases[] = {
        {Placed("moving_saw", "Track", sawCp), {}},
        {Placed("moving_saw", "Track", with(sawCp, "MovingSaw", {{"points", {"start"}}})),
         {"content/levels/level_9.json", "object 'Track", "field 'MovingSaw.points'", "at least 2 items, got 1"}},
        {Placed("moving_saw", "Track", json::object()), {"object 'Track", "field 'Saw.checkPoint'", "is required"}},
        {Placed("laser_gun", "Gun", laserCp), {}},
        {Placed("laser_gun", "Gun", with(laserCp, "LaserGun", {{"laser", nullptr}})),
         {"content/levels/level_9.json", "object 'Gun", "field 'LaserGun.laser'", "is required"}},
        {Placed("laser_gun", "Gun", with(laserCp, "LaserGun", {{"collisionTags", {"Red", "Green"}}})),
         {"object 'Gun", "field 'LaserGun.collisionTags[1]'", "unknown value \"Green\""}},
        {Placed("laser_gun", "Gun", with(laserCp, "Beam:Laser", {{"startPoint", nullptr}})),
         {"object 'Gun", "field 'Laser.startPoint'", "is required"}},
        {Placed("laser_gun", "Gun", json::object()), {"object 'Gun", "field 'Laser.checkPoint'", "is required"}},
        {Placed("rotate_laser", "Hub", hubCp), {}},
        {Placed("rotate_laser", "Hub", with(hubCp, "RotateLaser", {{"lasers", json::array()}})),
         {"object 'Hub", "field 'RotateLaser.lasers'", "is required"}},
        {Placed("rotate_laser", "Hub", with(hubCp, "RotateLaser", {{"collisionTags", {"Purple"}}})),
         {"object 'Hub", "field 'RotateLaser.collisionTags[0]'", "unknown value \"Purple\""}},
        {Placed("spider", "Spider", {{"Spider", {{"hiddenCheckPoint", "cp"}}}}), {}},
        {Placed("spider", "Spider", {{"Spider", {{"hiddenCheckPoint", "cp"}, {"moveTime", -1}}}}),
         {"object 'Spider", "field 'Spider.moveTime'", "at least 0.01, got -1"}},
        {Placed("spider", "Spider", {{"Spider", {{"hiddenCheckPoint", "cp"}, {"points", {"top"}}}}}),
         {"object 'Spider", "field 'Spider.points'", "at least 2 items, got 1"}},
        {Placed("spider", "Spider", {{"Body:ChildrenTrigger", {{"collisionTags", {"Red", "Bleu"}}}},
                                     {"Spider", {{"hiddenCheckPoint", "cp"}}}}),
         {"object 'Spider", "collisionTags[1]'", "unknown value \"Bleu\""}},
        {Placed("spider", "Spider", json::object()), {"object 'Spider", "field 'Spider.hiddenCheckPoint'", "is required"}},
        {Placed("stamping", "Stamper", {{"Left:Spike", {{"checkPoint", "cp"}}}, {"Right:Spike", {{"checkPoint", "cp"}}}}), {}},
        {Placed("stamping", "Stamper", {{"Left:Spike", {{"checkPoint", "cp"}}}, {"Right:Spike", {{"checkPoint", "cp"}}},
                                        {"Stamping", {{"duration", 0}}}}),
         {"object 'Stamper", "field 'Stamping.duration'", "at least 0.01"}},
        {Placed("fire_gun", "Flamer", {{"FireGun", {{"checkPoint", "cp"}}}}), {}},
        {Placed("fire_gun", "Flamer", {{"FireGun", {{"checkPoint", "cp"}, {"delay", -0.5}}}}),
         {"object 'Flamer", "field 'FireGun.delay'", "at least 0, got -0.5"}},
    };
    ExpectLoadErrors(cases);
}

}  // namespace
}  // namespace BallTest
