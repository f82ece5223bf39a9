/*
 * Checks how layer names turn into numbers and back when some names are the engine's own and the
 * rest come from physics/layers.json under the content root. The content root and the layer table
 * are shared by the whole process, so each test that wants another file changes the root, resets
 * Physics2D and then looks a name up, and the teardown undoes both. A broken file shows itself at
 * a lookup, as a ContentError, not at the reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_error.h"
#include "engine/core/paths.h"
#include "engine/physics/physics2d.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

class LayerNamesTest : public ::testing::Test {
protected:
    void SetUp() override { Physics2D::ResetForTests(); }
    void TearDown() override {
        // The root goes back before the reset, so names read from here on come from the shipped
        // file again. It also happens before _dir is destroyed, so the root does not outlive the
        // folder it points to.
        Paths::SetContentRoot(_shipped);
        Physics2D::ResetForTests();
    }
    // Points the content at a folder holding only this layers file.
    void UseLayersFile(const std::string& text) {
        _dir.Write("physics/layers.json", text);
        Paths::SetContentRoot(_dir.path());
        // Without this reset, names already taken from the earlier file could still answer the
        // lookups.
        Physics2D::ResetForTests();
    }

    TestSupport::TempDir _dir;
    // Taken while the fixture is constructed, before any test body can move the root.
    std::filesystem::path _shipped = Paths::ContentRoot();
};

// The engine names its own layers; every other name of the shipped game comes from content/physics.
TEST_F(LayerNamesTest, ShippedNamesKeepTheirNumbersAndSurviveAReset) {
    const std::pair<const char*, int> shipped[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                                   {"Water", 4},   {"UI", 5},            {"Ground", 6},
                                                   {"Wall", 7},    {"Player", 8},        {"Hazard", 9},
                                                   {"Trigger", 10}, {"Item", 11}};
    for (const auto& [name, layer] : shipped) {
        EXPECT_EQ(Physics2D::NameToLayer(name), layer) << name;
        EXPECT_EQ(Physics2D::LayerName(layer), name);
    }
    // A name given at run time lasts only until ResetLayers, while a name from the file, such as
    // Hazard, is there again afterwards.
    Physics2D::SetLayerName(12, "Cloud");
    Physics2D::ResetLayers();
    EXPECT_EQ(Physics2D::NameToLayer("Cloud"), -1);
    EXPECT_EQ(Physics2D::NameToLayer("Hazard"), 9);
}

TEST_F(LayerNamesTest, WithoutAFileOnlyTheEnginesLayersAreNamed) {
    // Nothing has been written to the folder, so there is no layers file at all. That is no error:
    // unknown names give -1 and unnamed layers give an empty string.
    Paths::SetContentRoot(_dir.path());
    Physics2D::ResetForTests();
    EXPECT_EQ(Physics2D::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics2D::NameToLayer("UI"), 5);
    EXPECT_EQ(Physics2D::NameToLayer("Hazard"), -1);
    EXPECT_EQ(Physics2D::LayerName(9), "");
}

struct BrokenLayers {
    const char* text;
    const char* message;  // after "physics/layers.json: "
};

class BrokenLayersFile : public LayerNamesTest, public ::testing::WithParamInterface<BrokenLayers> {};

TEST_P(BrokenLayersFile, IsRefusedOnTheFirstLookupNamingFieldAndValue) {
    UseLayersFile(GetParam().text);
    try {
        Physics2D::NameToLayer("Ground");
        FAIL() << "accepted " << GetParam().text;
    } catch (const ContentError& e) {
        // rfind with position 0 only matches at the start, so this is a prefix test: a case may
        // leave out the tail of a message, as the invalid JSON one does with the parser's details.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("physics/layers.json: ") + GetParam().message, 0), 0u)
            << e.what();
    }
    // Still refused on the next lookup: nothing was half taken.
    EXPECT_THROW(Physics2D::NameToLayer("Ground"), ContentError);
}

// The engine's layers are protected both ways: a file can neither give number 0 a second name nor
// move "UI" from 5 to 12. Numbers must be whole JSON numbers, so 6.5 and "6" are refused like 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLayersFile,
    ::testing::Values(
        BrokenLayers{R"({"layers": {"Ground": 40}})", "field 'layers.Ground': expected a layer number 0..31, got 40"},
        BrokenLayers{R"({"layers": {"Ground": 6.5}})", "field 'layers.Ground': expected a layer number 0..31, got 6.5"},
        BrokenLayers{R"({"layers": {"Ground": "6"}})", "field 'layers.Ground': expected a layer number 0..31, got \"6\""},
        BrokenLayers{R"({"layers": {"Ground": 6, "Wall": 6}})", "field 'layers.Wall': layer 6 is already named 'Ground'"},
        BrokenLayers{R"({"layers": {"Ground": 0}})", "field 'layers.Ground': layer 0 is already named 'Default' by the engine"},
        BrokenLayers{R"({"layers": {"UI": 12}})", "field 'layers.UI': the engine's layer 5 has this name"},
        BrokenLayers{R"({"layers": {"": 12}})", "field 'layers.': a layer needs a name"},
        BrokenLayers{R"({"layer": {"Ground": 6}})", "field 'layer': unknown field (expected: layers)"},
        BrokenLayers{R"({"layers": [6]})", "field 'layers': expected an object of layer numbers by name"},
        BrokenLayers{R"({"layers": {"Ground": 6,}})", "is not valid JSON"}));

}  // namespace
