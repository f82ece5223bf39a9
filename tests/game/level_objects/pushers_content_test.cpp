// A level that places a fan, a spring or a wooden box wrongly fails its load with a message naming the file,
// the placed object and the field: a fan without its air column's parts or with no height, a spring without
// the part that bounces, a box without its body or with an unknown ground layer, a bad clip name.
#include <gtest/gtest.h>

#include "placement_load.h"

namespace BallTest {
namespace {

using json = nlohmann::json;

class PushersContentTest : public PlacementLoadTest {
protected:
    std::string LoadError(const json& placed) override {
        return LoadLevelError(json::array({placed}), "content/levels/level_21.json");
    }
};

TEST_F(PushersContentTest, BrokenFansSpringsAndBoxesFailNamingTheFileTheObjectAndTheField) {
    const PlacementCase cases[] = {
        {Placed("big_fan", "Fan", json::object()), {}},
        {Placed("big_fan", "Fan", {{"BigFan", {{"height", 0}}}}),
         {"content/levels/level_21.json", "object 'Fan'", "field 'BigFan.height'", "at least 0.5, got 0"}},
        {Placed("big_fan", "Fan", {{"BigFan", {{"collider2D", nullptr}}}}),
         {"object 'Fan'", "field 'BigFan.collider2D'", "is required"}},
        {Placed("big_fan", "Fan", {{"BigFan", {{"deltaSurface", -1}}}}),
         {"object 'Fan'", "field 'BigFan.deltaSurface'", "at least 0"}},
        {Placed("big_fan_factory", "Blower", json::object()), {}},
        {Placed("big_fan_factory", "Blower", {{"BigFanFactory", {{"collider", nullptr}}}}),
         {"object 'Blower'", "field 'BigFanFactory.collider'", "is required"}},
        {Placed("spring", "Spring", json::object()), {}},
        {Placed("spring", "Spring", {{"Spring", {{"obj", nullptr}}}}),
         {"content/levels/level_21.json", "object 'Spring'", "field 'Spring.obj'", "is required"}},
        {Placed("wood_box", "Crate", json::object()), {}},
        {Placed("wood_box", "Crate", {{"WoodBox", {{"rigidbody", nullptr}}}}),
         {"object 'Crate'", "field 'WoodBox.rigidbody'", "is required"}},
        {Placed("wood_box", "Crate", {{"WoodBox", {{"groundAndPlatformLayers", {"Grund"}}}}}),
         {"object 'Crate'", "field 'WoodBox.groundAndPlatformLayers", "Grund"}},
        {Placed("wood_box", "Crate", {{"WoodBox", {{"drop", "box_dorp"}}}}),
         {"object 'Crate'", "field 'WoodBox.drop'", "box_dorp"}},
        {Placed("wood_box", "Crate", {{"ObjectTrigger", {{"collisionTags", {"Watr"}}}}}),
         {"object 'Crate'", "collisionTags[0]'", "unknown value \"Watr\""}},
    };
    ExpectLoadErrors(cases);
}

}  // namespace
}  // namespace BallTest
