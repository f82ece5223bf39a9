/*
 * Checks that skeleton files are parsed into skins and animations, that faulty ones are refused
 * with a message precise enough to find the fault, and that curves give the right values between
 * keys. Load() takes a path and goes through a per-file cache, while Parse() takes json already in
 * memory plus a name to use in messages. The error tests therefore start from one small valid
 * document, damage a single spot and hand it to Parse(). Curve tests build their curves directly
 * and need no file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/paths.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/hostile_json.h"
#include "support/temp_dir.h"

using namespace Engine;
using nlohmann::json;

namespace {

// The valid base for the error cases, which reach into it by position: skins[1] is '0_1',
// animations[0] is 'idle' with three squash keys, animations[1] is 'die'. Reordering or removing
// entries would make those cases damage the wrong spot. It also covers both forms of a channel, a
// list of keys and a plain constant such as tears.
json MinimalSkeleton() {
    return json::parse(R"({
      "name": "ball",
      "skins": [
        {"name": "default", "body": "#BFC6CF", "secondary": "#E6EAEE", "outline": "#5A636E", "pattern": "plain", "eyes": "round", "mark": "none"},
        {"name": "0_1", "body": "#E8473B", "secondary": "#FF9C8F", "outline": "#8E1F17", "pattern": "dots", "eyes": "big", "mark": "round"}
      ],
      "animations": [
        {"name": "idle", "duration": 1.0, "loop": true, "pose": {"squash": [[0, 0], [0.5, 0.1], [1, 0]], "mouth": "smile"}},
        {"name": "die", "duration": 0.5, "pose": {"eyes": [[0, "wide"], [0.5, "cross"]], "tears": 1}}
      ]
    })");
}

TEST(SkeletonDataTest, ShippedBallListsEverySkinInFileOrder) {
    const auto data = SkeletonData::Load("skeleton/ball.json");
    // The file is parsed a second time without SkeletonData, so the expected names and durations
    // come from the json itself and the test needs no change when skins are added.
    std::ifstream in(Paths::Content("skeleton/ball.json"));
    const json doc = json::parse(in);
    std::vector<std::string> expected;
    for (const auto& s : doc.at("skins")) expected.push_back(s.at("name"));
    EXPECT_EQ(data->SkinNames(), expected);
    EXPECT_EQ(data->SkinNames().front(), "default");

    // Lookups give a pointer, null for an unknown name, so both are checked before use.
    const SkeletonSkin* red = data->FindSkin("0_1");
    const SkeletonSkin* blue = data->FindSkin("0_2");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->mark, SkinMark::Round);
    EXPECT_EQ(blue->mark, SkinMark::Square);
    EXPECT_GT(red->body.r, red->body.b);
    EXPECT_GT(blue->body.b, blue->body.r);
    EXPECT_EQ(data->FindSkin("5_1")->pattern, SkinPattern::Split);
    EXPECT_EQ(data->FindSkin("4_2")->eyes, EyeStyle::Sleepy);
    EXPECT_EQ(data->FindSkin("nope"), nullptr);

    for (const auto& a : doc.at("animations")) {
        const PoseAnimation* anim = data->FindAnimation(a.at("name"));
        ASSERT_TRUE(anim) << a.at("name");
        EXPECT_FLOAT_EQ(anim->duration, a.at("duration").get<float>());
    }
    EXPECT_EQ(data->FindAnimation("nope"), nullptr);
    // Every animation the balls play drives some part of the pose.
    for (const auto& anim : data->animations()) {
        // An animation counts as driving the pose if it has mouth or eye steps, or at least one
        // numeric channel; channels the file leaves out are empty optionals in curves.
        bool drives = !anim.mouth.empty() || !anim.eyes.empty();
        for (const auto& c : anim.curves) drives = drives || c.has_value();
        EXPECT_TRUE(drives) << anim.name;
    }
}

TEST(SkeletonDataTest, FilesAreReadOncePerFile) {
    TestSupport::TempDir dir;
    const auto file = dir.Write("ball.json", MinimalSkeleton().dump()).string();
    const auto first = SkeletonData::Load(file);
    // A later change on disk is not seen until the cache is cleared: every figure shares one copy.
    dir.Write("ball.json", "not json");
    EXPECT_EQ(SkeletonData::Load(file), first);
    // Clearing the cache forces a real read, which now meets the broken text.
    SkeletonData::ClearCache();
    EXPECT_THROW(SkeletonData::Load(file), ContentError);
}

TEST(SkeletonDataTest, MissingFileNamesIt) {
    try {
        SkeletonData::Load("skeleton/missing_figure.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("skeleton/missing_figure.json"), std::string::npos) << e.what();
    }
}

TEST(SkeletonDataTest, HostileFilesAreRefusedNamingTheFileAndTheReason) {
    TestSupport::TempDir dir;
    for (const auto& hostile : TestSupport::HostileJsonTexts()) {
        // Each text goes into a file named after its label, so the per-file cache does not mix up
        // the cases and the message can be matched against the path.
        const auto file = dir.Write(std::string(hostile.label) + ".json", hostile.text).string();
        try {
            SkeletonData::Load(file);
            // ADD_FAILURE() lets the loop go on to the remaining texts, where FAIL() would leave
            // the test at the first one accepted.
            ADD_FAILURE() << hostile.label << " was accepted";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // message must open with the file name.
            EXPECT_EQ(msg.rfind(file + ": not valid JSON: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(hostile.reason), std::string::npos) << hostile.label << ": " << msg;
        }
    }
}

// damage edits a fresh copy of the minimal document in place, and should break one thing only, so
// that the error can have a single cause.
struct BrokenCase {
    const char* label;
    std::function<void(json&)> damage;
    std::vector<std::string> mentions;  // pieces the message must name
};

class SkeletonDataErrorTest : public ::testing::TestWithParam<BrokenCase> {};

// Parse() is used instead of Load(), so no file is written and the cache plays no part; the second
// argument is just the name that the message must repeat.
TEST_P(SkeletonDataErrorTest, NamesFileEntryAndField) {
    json doc = MinimalSkeleton();
    GetParam().damage(doc);
    try {
        SkeletonData::Parse(doc, "skeleton/test.json");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("skeleton/test.json"), std::string::npos) << msg;
        for (const auto& piece : GetParam().mentions) EXPECT_NE(msg.find(piece), std::string::npos) << piece << " in " << msg;
    }
}

// A skin without a name is reported by index, skins[1], while one with a name is reported by it.
// The finite cases use numbers that fit a double but not a float: 1e39 is above the float limit of
// about 3.4e38. KeysGoBack moves the last squash key to 0.2, behind the key at 0.5, and
// KeyTimeOutside moves it to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataErrorTest,
    ::testing::Values(
        BrokenCase{"NoSkins", [](json& d) { d.erase("skins"); }, {"'skins'", "missing"}},
        BrokenCase{"SkinWithoutName", [](json& d) { d["skins"][1].erase("name"); }, {"skins[1]", "'name'"}},
        BrokenCase{"DuplicateSkin", [](json& d) { d["skins"][1]["name"] = "default"; }, {"skin 'default'", "twice"}},
        BrokenCase{"BadColour", [](json& d) { d["skins"][1]["body"] = "red"; }, {"skin '0_1'", "'body'", "#RRGGBB"}},
        BrokenCase{"UnknownPattern", [](json& d) { d["skins"][1]["pattern"] = "zigzag"; }, {"skin '0_1'", "'pattern'", "zigzag", "checker"}},
        BrokenCase{"UnknownEyes", [](json& d) { d["skins"][1]["eyes"] = "laser"; }, {"skin '0_1'", "'eyes'", "laser"}},
        BrokenCase{"MissingMark", [](json& d) { d["skins"][1].erase("mark"); }, {"skin '0_1'", "'mark'", "missing"}},
        BrokenCase{"TypoField", [](json& d) { d["skins"][1]["patern"] = "dots"; }, {"skin '0_1'", "'patern'", "unknown field"}},
        BrokenCase{"NegativeDuration", [](json& d) { d["animations"][0]["duration"] = -1; }, {"animation 'idle'", "'duration'"}},
        BrokenCase{"EndlessDuration", [](json& d) { d["animations"][0]["duration"] = 1e300; }, {"animation 'idle'", "'duration'", "finite"}},
        BrokenCase{"KeyBeyondAFloat", [](json& d) { d["animations"][0]["pose"]["squash"][1][1] = -1e300; }, {"'pose.squash[1]'", "finite"}},
        BrokenCase{"MixBeyondAFloat", [](json& d) { d["mix"] = 1e39; }, {"'mix'", "finite"}},
        BrokenCase{"MissingDuration", [](json& d) { d["animations"][1].erase("duration"); }, {"animation 'die'", "'duration'"}},
        BrokenCase{"DuplicateAnimation", [](json& d) { d["animations"][1]["name"] = "idle"; }, {"animation 'idle'", "twice"}},
        BrokenCase{"UnknownChannel", [](json& d) { d["animations"][0]["pose"]["wobble"] = 1; }, {"animation 'idle'", "'pose.wobble'", "squash"}},
        BrokenCase{"KeyTimeOutside", [](json& d) { d["animations"][0]["pose"]["squash"][2][0] = 1.5; }, {"'pose.squash[2]'", "0..1"}},
        BrokenCase{"KeysGoBack", [](json& d) { d["animations"][0]["pose"]["squash"][2][0] = 0.2; }, {"'pose.squash[2]'", "go back"}},
        BrokenCase{"UnknownMouth", [](json& d) { d["animations"][0]["pose"]["mouth"] = "grin"; }, {"'pose.mouth'", "grin", "smile"}},
        BrokenCase{"UnknownEyeStep", [](json& d) { d["animations"][1]["pose"]["eyes"][1][1] = "laser"; }, {"animation 'die'", "'pose.eyes[1]'", "cross"}},
        BrokenCase{"BadEase", [](json& d) { d["animations"][0]["pose"]["tilt"] = json{{"keys", {{0, 1}}}, {"ease", "bouncy"}}; }, {"'pose.tilt.ease'", "linear"}},
        BrokenCase{"BadWave", [](json& d) { d["animations"][0]["pose"]["tilt"] = json{{"wave", {1}}}; }, {"'pose.tilt.wave'"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PoseCurveTest, KeysEaseBetweenAndHoldOutside) {
    // Without an ease argument the curve is smooth. 0.4 lies halfway between the keys and gives
    // 0.5; 0.25 is an eighth of the way, where a straight line would give 0.125. Before 0.2 and
    // after 0.6 the nearest key's value holds.
    const PoseCurve smooth = PoseCurve::FromKeys({{0.2f, 0}, {0.6f, 1}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.4f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.25f), 0.125f);  // eased in: slower than a straight line near the key
    EXPECT_FLOAT_EQ(smooth.Evaluate(1), 1);

    const PoseCurve linear = PoseCurve::FromKeys({{0, 0}, {1, 360}}, CurveEase::Linear);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 90);
    // A step curve keeps the earlier value up to the next key and switches exactly on it, so 0.5
    // already gives 7.
    const PoseCurve step = PoseCurve::FromKeys({{0, 2}, {0.5f, 7}}, CurveEase::Step);
    EXPECT_FLOAT_EQ(step.Evaluate(0.49f), 2);
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 7);

    // Centre 10, amplitude 5, two cycles over 0..1. At 0.125 a quarter cycle has passed, the peak
    // of 15; at 0.375 three quarters have, the trough of 5.
    const PoseCurve wave = PoseCurve::Wave(10, 5, 2);
    EXPECT_NEAR(wave.Evaluate(0.125f), 15, 1e-4);
    EXPECT_NEAR(wave.Evaluate(0.375f), 5, 1e-4);
    EXPECT_NEAR(wave.Evaluate(1), wave.Evaluate(0), 1e-4);  // whole cycles loop seamlessly
}

// The eye keys of 'die' are wide at 0 and cross at 0.5. A key takes effect at its own time, and
// the last one holds to the end.
TEST(PoseCurveTest, StepsSwitchAtTheirTimes) {
    const auto data = SkeletonData::Parse(MinimalSkeleton(), "test");
    const PoseAnimation* die = data->FindAnimation("die");
    ASSERT_TRUE(die);
    EXPECT_EQ(die->eyes.At(0.2f), EyeExpression::Wide);
    EXPECT_EQ(die->eyes.At(0.5f), EyeExpression::Cross);
    EXPECT_EQ(die->eyes.At(1.0f), EyeExpression::Cross);
}

}  // namespace
