// A level that places the light puzzle's objects wrongly fails its load with a message naming the file, the
// placed object and the field: a lamp without its beam, a beam without a lens or a layer to hit, a turning
// mirror without its knob or with a mirror that is none, a receiver bound to a method that does not exist.
#include <gtest/gtest.h>

#include "placement_load.h"

namespace BallTest {
namespace {

using json = nlohmann::json;

class LightContentTest : public PlacementLoadTest {
protected:
    // A level holding a barrier "gate" and `placed`.
    std::string LoadError(const json& placed) override {
        return LoadLevelError(json::array({{{"id", "gate"}, {"prefab", "switch_barrier"}, {"name", "Gate"}}, placed}),
                              "content/levels/level_24.json");
    }
};

TEST_F(LightContentTest, BrokenLightObjectsFailNamingTheFileTheObjectAndTheField) {
    const json opens = {{"LightReceiver", {{"OnLightReceive", {{{"target", "gate"}, {"method", "SwitchBarrier.Open"}}}},
                                           {"OnLightInactive", {{{"target", "gate"}, {"method", "SwitchBarrier.Close"}}}}}}};
    const PlacementCase cases[] = {
        {Placed("light_source", "Lamp"), {}},
        {Placed("light_source", "Lamp", {{"LightSource", {{"light", nullptr}}}}),
         {"content/levels/level_24.json", "object 'Lamp", "field 'LightSource.light'", "is required"}},
        {Placed("light_source", "Lamp", {{"LightSource", {{"light", "lens"}}}}),
         {"object 'Lamp", "field 'LightSource.light'", "Light"}},
        {Placed("light_source", "Lamp", {{"Beam:Light", {{"startPoint", nullptr}}}}),
         {"object 'Lamp", "field 'Light.startPoint'", "is required"}},
        {Placed("light_source", "Lamp", {{"Beam:Light", {{"layerMask", {"Ground", "Glass"}}}}}),
         {"object 'Lamp", "field 'Light.layerMask", "Glass"}},
        {Placed("light_source", "Lamp", {{"Beam:Light", {{"maxDistance", 0}}}}),
         {"object 'Lamp", "field 'Light.maxDistance'", "at least 0.01, got 0"}},
        {Placed("light_source", "Lamp", {{"Beam:Light", {{"delta", -1}}}}),
         {"object 'Lamp", "field 'Light.delta'", "at least 0, got -1"}},
        {Placed("light_receiver", "Lamp Cup", opens), {}},
        {Placed("light_receiver", "Lamp Cup",
                {{"LightReceiver", {{"OnLightReceive", {{{"target", "gate"}, {"method", "SwitchBarrier.Opne"}}}}}}}),
         {"object 'Lamp Cup", "field 'LightReceiver.OnLightReceive[0]'", "unknown method 'SwitchBarrier.Opne'"}},
        {Placed("light_receiver", "Lamp Cup",
                {{"LightReceiver", {{"OnLightInactive", {{{"target", "nowhere"}, {"method", "SwitchBarrier.Close"}}}}}}}),
         {"object 'Lamp Cup", "field 'LightReceiver.OnLightInactive[0]'", "nowhere"}},
        {Placed("rotate_mirror", "Turner"), {}},
        {Placed("rotate_mirror", "Turner", {{"RotateMirror", {{"mover", nullptr}}}}),
         {"object 'Turner", "field 'RotateMirror.mover'", "is required"}},
        {Placed("rotate_mirror", "Turner", {{"RotateMirror", {{"mirror", "knob"}}}}),
         {"object 'Turner", "field 'RotateMirror.mirror'", "Mirror"}},
        {Placed("rotate_mirror", "Turner", {{"MirrorSlider", {{"step", -0.25}}}}),
         {"object 'Turner", "field 'MirrorSlider.step'", "at least 0, got -0.25"}},
        {Placed("rotate_mirror", "Turner", {{"ObjectTrigger", {{"collisionTags", {"Red", "Bleu"}}}}}),
         {"object 'Turner", "collisionTags[1]'", "unknown value \"Bleu\""}},
    };
    ExpectLoadErrors(cases);
}

}  // namespace
}  // namespace BallTest
