/*
 * Checks how ParticlePresets reads its JSON files, what its errors say, and how a preset reaches
 * an emitter through ApplyPreset or the "preset" field of a scene. The library is shared by the
 * whole process: tests that load files of their own clear it first or rely on the clearing done by
 * the fixtures after each test, and a lookup in a cleared library reads the content folder again.
 * Refusals arrive as ContentError, and the tests compare the text, because the message has to lead
 * an author to the file, object and field at fault.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_presets.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"
#include "support/hostile_json.h"
#include "support/temp_dir.h"

using namespace Engine;
using json = nlohmann::json;

namespace {

class ParticlePresetsTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        ParticlePresets::Clear();  // the next lookup reads the shipped folder again
        TestSupport::EngineTest::TearDown();
    }
};

struct BrokenPreset {
    const char* preset;  // the body of preset "puff"
    // The name as the message quotes it. A bad list entry carries its index, as in startColors[0],
    // while an empty list is reported under the plain field name.
    const char* field;
    // A piece of the text expected in the message, often with the rejected value in it.
    const char* problem;
};

// Parameterised on its own, without the engine fixture, since reading a preset file needs neither
// a scene nor an emitter; it therefore has to clear the library itself.
class BrokenPresetFile : public ::testing::TestWithParam<BrokenPreset> {
protected:
    void TearDown() override { ParticlePresets::Clear(); }
};

// A broken preset names the file, the preset, the field and the value, and adds nothing to the library.
TEST_P(BrokenPresetFile, NamesFilePresetFieldAndValue) {
    const auto& c = GetParam();
    TestSupport::TempDir dir;
    // Clear alone would let the next lookup read the shipped folder, so an empty folder is loaded
    // straight after it.
    ParticlePresets::Clear();
    ParticlePresets::LoadFolder(dir.path());  // empty: nothing shipped gets in the way
    // "good" is valid and stands before the broken "puff". If presets were added one by one as
    // they were read, it would remain in the library, which the last check rules out.
    const auto file = dir.Write("effects.json", std::string(R"({"good": {"burstCount": 3}, "puff": )") + c.preset + "}");
    try {
        ParticlePresets::LoadFile(file);
        // Reached only when LoadFile returns without throwing.
        FAIL() << "accepted " << c.preset;
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the file, then the object, then the field.
        EXPECT_EQ(msg.rfind(file.string() + ": object 'puff': field '" + c.field + "': ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
    EXPECT_FALSE(ParticlePresets::Has("good"));
}

// The rows cover wrong signs and types, a range given backwards, an unknown shape, a colour with
// five digits and names a preset does not have. Values come back as JSON text: "fast" keeps its
// quotes, and [0.6, 0.35] is printed without the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPresetFile,
    ::testing::Values(BrokenPreset{R"({"burstCount": -8})", "burstCount", "must be 0 or more, got -8"},
                      BrokenPreset{R"({"burstCount": 2.5})", "burstCount", "2.5"},
                      BrokenPreset{R"({"rate": "fast"})", "rate", "\"fast\""},
                      BrokenPreset{R"({"duration": 0})", "duration", "more than 0, got 0"},
                      BrokenPreset{R"({"lifetime": [0.6, 0.35]})", "lifetime", "min <= max, got [0.6,0.35]"},
                      BrokenPreset{R"({"lifetime": [0, 0.5]})", "lifetime", "more than 0 s"},
                      BrokenPreset{R"({"speed": 3})", "speed", "3"},
                      BrokenPreset{R"({"shape": "Triangle"})", "shape", "Circle, Spark, Star or Confetti"},
                      BrokenPreset{R"({"startColors": ["#12345"]})", "startColors[0]", "\"#12345\""},
                      BrokenPreset{R"({"startColors": []})", "startColors", "at least one value"},
                      BrokenPreset{R"({"sizeOverLife": [1, -0.5]})", "sizeOverLife", "0 or more, got [1,-0.5]"},
                      BrokenPreset{R"({"emitBox": [-1, 0]})", "emitBox", "0 or more, got [-1,0]"},
                      BrokenPreset{R"({"gravty": [0, -9]})", "gravty", "unknown field (a preset sets: angularSpeed"},
                      // Where and how often an instance plays is the emitter's, not the preset's.
                      BrokenPreset{R"({"playOnAwake": false})", "playOnAwake", "unknown field"},
                      BrokenPreset{R"({"seed": 4})", "seed", "unknown field"}));

TEST_F(ParticlePresetsTest, AFileThatIsNotPresetsIsRefusedNamingIt) {
    TestSupport::TempDir dir;
    ParticlePresets::Clear();
    ParticlePresets::LoadFolder(dir.path());
    // The first file is wrong at the top level; the second is an object, but its preset is a
    // number.
    for (const auto& [name, text, problem] :
         {std::tuple{"list.json", "[1, 2]", "expected an object of particle presets by name"},
          std::tuple{"preset.json", R"({"puff": 3})", "object 'puff': expected an object of fields, got 3"}}) {
        const auto file = dir.Write(name, text);
        try {
            ParticlePresets::LoadFile(file);
            // ADD_FAILURE records the failure and goes on, so the remaining files are still tried,
            // where FAIL would leave the test.
            ADD_FAILURE() << name << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    // Texts that must be refused as JSON. The error has to arrive as a ContentError starting with
    // the file's path; an exception of another type would pass this catch and fail the test.
    for (const auto& hostile : TestSupport::HostileJsonTexts()) {
        const auto file = dir.Write(std::string(hostile.label) + ".json", hostile.text);
        try {
            ParticlePresets::LoadFile(file);
            ADD_FAILURE() << hostile.label << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": is not valid JSON: ", 0), 0u) << e.what();
        }
    }
}

TEST_F(ParticlePresetsTest, ANameDefinedInTwoFilesIsRefused) {
    TestSupport::TempDir dir;
    // Each file is valid alone and only the name clashes. The message is expected to blame b.json,
    // so a.json has to be read first, whatever order the file system lists them in.
    dir.Write("a.json", R"({"puff": {"burstCount": 3}})");
    dir.Write("b.json", R"({"puff": {"burstCount": 4}})");
    try {
        ParticlePresets::LoadFolder(dir.path());
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("b.json: object 'puff': a particle preset of this name is already defined in"),
                  std::string::npos)
            << e.what();
    }
}

// Every preset the shipped prefabs and levels name is defined by the game's content/particles files, and a
// preset sets only what it says: the rest keeps the emitter's defaults, whatever was set before.
TEST_F(ParticlePresetsTest, ShippedPresetsLoadAndResetWhatTheyLeaveOut) {
    // No file is loaded here, so Names itself has to bring in the shipped folder.
    const auto names = ParticlePresets::Names();
    const std::set<std::string> shipped(names.begin(), names.end());
    for (const char* name : {"dust", "sparks", "fireworks", "death", "spawn", "splash", "confetti"}) {
        EXPECT_TRUE(shipped.count(name)) << name;
    }
    auto* e = GameObject::Create("Fx")->AddComponent<ParticleEmitter>();
    e->ApplyPreset("dust");
    // These values repeat the shipped "dust" preset, so tuning that preset means updating them
    // here as well.
    EXPECT_EQ(e->burstCount, 8);
    EXPECT_EQ(e->emitBox, Vec2(0.5f, 0.05f));
    ASSERT_EQ(e->startColors.size(), 2u);
    EXPECT_EQ(e->startColors[0], Color::FromRGBA(0xEFE4D0FF));
    e->ApplyPreset("death");  // sets no emit box, so the default (none) comes back
    EXPECT_EQ(e->burstCount, 26);
    EXPECT_EQ(e->emitBox, Vec2());
    // A fresh emitter supplies the expected default, so the test keeps working if that default
    // changes.
    EXPECT_EQ(e->direction, ParticleEmitter().direction);
}

// value is pasted into the scene as raw JSON, so "dusty" brings its own quotes and 7 stays a
// number.
struct PresetField {
    const char* value;
    const char* problem;
};

// The fixture is already a test class, so the parameter is added with WithParamInterface; the
// library is still cleared after each case.
class PresetFieldInContent : public ParticlePresetsTest, public ::testing::WithParamInterface<PresetField> {};

// The preset a scene names is checked when the scene loads, like a clip name.
TEST_P(PresetFieldInContent, FailsTheLoadNamingObjectAndField) {
    const auto& c = GetParam();
    const json doc = json::parse(std::string(R"({"objects": [{"id": "fx", "name": "Fx", "components": [
        {"type": "ParticleEmitter", "preset": )") + c.value + "}]}]}");
    // The loader is called directly on a local scene, so its ContentError reaches the catch below
    // and not SceneManager::LastError.
    Scene scene("fx");
    try {
        SceneLoader::LoadJson(doc, "scenes/fx.json", scene);
        FAIL() << "accepted " << c.value;
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        // The object is given by name and id, and the field is prefixed with its component type,
        // since an object can hold several components.
        EXPECT_NE(msg.find("object 'Fx (id fx)': field 'ParticleEmitter.preset': "), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
}

// The first row expects the list of known names to start with confetti; a new preset listed ahead
// of it would mean changing this text.
INSTANTIATE_TEST_SUITE_P(Cases, PresetFieldInContent,
                         ::testing::Values(PresetField{R"("dusty")", "no particle preset named 'dusty' (known: confetti, "},
                                           PresetField{"7", "expected a particle preset name, got 7"}));

// A broken shipped particles file fails the first scene that names a preset, with the file's own message.
TEST_F(ParticlePresetsTest, ABrokenShippedFileFailsTheSceneThatNamesAPreset) {
    TestSupport::TempDir dir;
    dir.Write("particles/ball.json", R"({"dust": {"burstCount": -8}})");
    // The content root is shared by the process, so the old one is kept and put back before the
    // check.
    const auto shipped = Paths::ContentRoot();
    Paths::SetContentRoot(dir.path());
    // Cleared so that the next lookup reads the particles folder under the new root; a "dust"
    // still in the library from before would let the scene load.
    ParticlePresets::Clear();
    const json doc = json::parse(R"({"objects": [{"id": "fx", "name": "Fx", "components": [
        {"type": "ParticleEmitter", "preset": "dust"}]}]})");
    Scene scene("fx");
    // The message is kept and checked after the root is restored. If nothing is thrown it stays
    // empty, and the search below fails.
    std::string msg;
    try {
        SceneLoader::LoadJson(doc, "scenes/fx.json", scene);
    } catch (const ContentError& e) {
        msg = e.what();
    }
    Paths::SetContentRoot(shipped);
    // The scene's own prefix comes first, then the complete error of the preset file, whose path
    // is given relative to the content root.
    EXPECT_NE(msg.find("scenes/fx.json: object 'Fx (id fx)': field 'ParticleEmitter.preset': particle preset 'dust' "
                       "cannot be read: particles/ball.json: object 'dust': field 'burstCount': must be 0 or more, got -8"),
              std::string::npos)
        << msg;
}

}  // namespace
