/*
 * Drives the two skeleton components through engine frames and scene loading, then checks what
 * they play, which skin they wear and what they log. Tests fill a component's public fields and
 * call Rebuild(), which turns them into a skin and an animation state with the starting animation
 * on track 0. Frames(60) stands for one second, so expected times are frame counts divided by 60.
 * Bad names meet two policies: a component set up at run time logs and carries on, while scene
 * content throws a ContentError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "support/captured_log.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;
using nlohmann::json;

namespace {

constexpr const char* BALL = "skeleton/ball.json";

class SkeletonAnimationTest : public TestSupport::EngineTest {
protected:
    // Rebuild() comes last because it is the step that reads the fields set above it. The game
    // object owns the component; tests only borrow the pointer.
    SkeletonAnimation* MakeBall(const std::string& skin = "0_1", const std::string& base = "special_anim_mix") {
        GameObject* obj = GameObject::Create("Red");
        auto* anim = obj->AddComponent<SkeletonAnimation>();
        anim->skeletonDataFile = BALL;
        anim->initialSkinName = skin;
        anim->startingAnimation = base;
        anim->Rebuild();
        return anim;
    }
};

TEST_F(SkeletonAnimationTest, InitialSkinAndStartingAnimationApplyOnRebuild) {
    SkeletonAnimation* anim = MakeBall("5_1");
    EXPECT_EQ(anim->skin().name, "5_1");
    ASSERT_TRUE(anim->AnimationState().GetCurrent(0));
    EXPECT_EQ(anim->AnimationState().GetCurrent(0)->name(), "special_anim_mix");
    EXPECT_TRUE(anim->AnimationState().GetCurrent(0)->loop);

    // SetSkin changes the look at once and keeps what plays.
    auto state = anim->SharedAnimationState();
    EXPECT_TRUE(anim->SetSkin("5_2"));
    EXPECT_EQ(anim->skin().name, "5_2");
    // The same state object after SetSkin() means the skin was swapped without a rebuild, so track
    // 0 was not restarted.
    EXPECT_EQ(anim->SharedAnimationState(), state);

    TestSupport::CapturedLog log;
    // A refused SetSkin() returns false, keeps the last good skin and puts the rejected name in
    // the log.
    EXPECT_FALSE(anim->SetSkin("99_9"));
    EXPECT_EQ(anim->skin().name, "5_2");
    EXPECT_NE(log.Text().find("99_9"), std::string::npos);
}

TEST_F(SkeletonAnimationTest, UnknownInitialSkinFallsBackToDefault) {
    // Capturing starts before MakeBall(), since the message is written by the Rebuild() inside it.
    TestSupport::CapturedLog log;
    SkeletonAnimation* anim = MakeBall("no_such_skin");
    EXPECT_EQ(anim->skin().name, "default");
    EXPECT_NE(log.Text().find("error|"), std::string::npos);
    EXPECT_NE(log.Text().find("no_such_skin"), std::string::npos);
}

TEST_F(SkeletonAnimationTest, RebuildReplacesTheStateAndDropsOldSubscriptions) {
    SkeletonAnimation* anim = MakeBall("0_1");
    // Holding this shared pointer keeps the old state alive past the rebuild, so disposed() can
    // still be asked of it.
    auto oldState = anim->SharedAnimationState();
    int oldStateReports = 0, oldEntryReports = 0, newReports = 0;
    // This listener hears completions from the whole state, the one on blink only that entry. Both
    // read 1 after 0.5 s, so the base loop on track 0 must not have completed by then.
    oldState->complete.AddListener([&](TrackEntry&) { ++oldStateReports; });
    auto blink = oldState->SetAnimation(1, "eye_blink", true);
    blink->complete.AddListener([&](TrackEntry&) { ++oldEntryReports; });
    Frames(30);  // 0.5 s: the 0.4 s blink has looped once
    EXPECT_EQ(oldEntryReports, 1);
    EXPECT_EQ(oldStateReports, 1);

    anim->initialSkinName = "0_2";
    anim->Rebuild();
    EXPECT_EQ(anim->skin().name, "0_2");
    auto newState = anim->SharedAnimationState();
    EXPECT_NE(newState, oldState);
    EXPECT_TRUE(oldState->disposed());
    EXPECT_EQ(newState->GetCurrent(1), nullptr);
    ASSERT_TRUE(newState->GetCurrent(0));  // the starting animation plays again

    // The new state starts without the old listeners, so counting needs a fresh one. The blink now
    // plays once and completes at 0.4 s of the next second; the old counters staying at 1 shows
    // that nothing still reports to them.
    newState->complete.AddListener([&](TrackEntry&) { ++newReports; });
    newState->SetAnimation(1, "eye_blink", false);
    Frames(60);
    EXPECT_EQ(oldEntryReports, 1);
    EXPECT_EQ(oldStateReports, 1);
    EXPECT_EQ(newReports, 1);
}

TEST_F(SkeletonAnimationTest, RebuildFromInsideACompletionIsSafe) {
    // The pickup that tries a skin rebuilds the ball while its idle chain is reporting.
    SkeletonAnimation* anim = MakeBall("0_1");
    int rebuilds = 0;
    // The blink ends after about 0.4 s, near frame 24 of the 60, and Rebuild() then replaces the
    // very state that is calling the listener. The new state has neither the blink nor this
    // listener, so rebuilds stops at 1.
    anim->AnimationState().SetAnimation(1, "eye_blink", false);
    anim->AnimationState().complete.AddListener([&](TrackEntry&) {
        ++rebuilds;
        anim->initialSkinName = "3_1";
        anim->Rebuild();
    });
    Frames(60);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(anim->skin().name, "3_1");
}

TEST_F(SkeletonAnimationTest, TimeFollowsTheScaledFrameTimeAndItsOwnScale) {
    SkeletonAnimation* anim = MakeBall("0_1", "idle");
    // One entry is held through all the measurements. Each is a difference from a fresh t0, so
    // frames run earlier do not count.
    auto entry = anim->AnimationState().GetCurrent(0);
    Frames(5);
    float t0 = entry->time();
    Frames(60);
    EXPECT_NEAR(entry->time() - t0, 1.0f, 1e-3);

    // 60 frames at half speed add 60 / 60 * 0.5 = 0.5 s.
    Time::SetTimeScale(0.5f);
    t0 = entry->time();
    Frames(60);
    EXPECT_NEAR(entry->time() - t0, 0.5f, 1e-3);

    Time::SetTimeScale(0);  // the level's logical pause freezes the balls
    t0 = entry->time();
    Frames(30);
    EXPECT_FLOAT_EQ(entry->time(), t0);

    // The global scale returns to 1 so that only the component's own factor is measured: 30 / 60 *
    // 2 = 1 s.
    Time::SetTimeScale(1);
    anim->timeScale = 2;
    t0 = entry->time();
    Frames(30);
    EXPECT_NEAR(entry->time() - t0, 1.0f, 1e-3);
}

TEST_F(SkeletonAnimationTest, GraphicCanRunOnRealTime) {
    GameObject* obj = GameObject::Create("Preview");
    auto* graphic = obj->AddComponent<SkeletonGraphic>();
    graphic->skeletonDataFile = BALL;
    graphic->startingAnimation = "idle";
    graphic->startingLoop = true;
    // This flag makes the graphic ignore the global time scale. With that scale at 0 below, 30
    // frames must still add 0.5 s.
    graphic->unscaledTime = true;
    graphic->Rebuild();
    auto entry = graphic->AnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->loop);
    Time::SetTimeScale(0);
    Frames(5);
    const float t0 = entry->time();
    Frames(30);
    EXPECT_NEAR(entry->time() - t0, 0.5f, 1e-3);
}

TEST_F(SkeletonAnimationTest, BrokenDataFileLeavesAPlainFigure) {
    TestSupport::TempDir dir;
    // The only skin has a name but no colours, so the message has to name the 'body' field as well
    // as the file.
    const auto file = dir.Write("broken.json", R"({"skins": [{"name": "a"}], "animations": []})").string();
    GameObject* obj = GameObject::Create("Ball");
    auto* anim = obj->AddComponent<SkeletonAnimation>();
    TestSupport::CapturedLog log;
    EXPECT_FALSE(anim->SetSkeletonData(file));
    EXPECT_NE(log.Text().find("broken.json"), std::string::npos);
    EXPECT_NE(log.Text().find("'body'"), std::string::npos);
    // After a failed load the component must stay usable: an animation request gives null, the
    // skin still has a name, and frames run without a throw.
    EXPECT_EQ(anim->AnimationState().SetAnimation(0, "idle", true), nullptr);
    EXPECT_TRUE(anim->skin().name.size() > 0);
    EXPECT_NO_THROW(Frames(3));
}

// ---- Content ----

json SceneWith(json component) {
    // The component is taken by value, so adding the type leaves the caller's json alone. Below,
    // json::array is spelled out because nlohmann reads a braced list of string-first pairs as an
    // object.
    component["type"] = "SkeletonAnimation";
    return json{{"objects", json::array({json{{"id", "red"}, {"name", "Red"}, {"components", json::array({component})}}})}};
}

TEST_F(SkeletonAnimationTest, LoadsFromSceneContent) {
    const json doc = SceneWith({{"skeletonData", BALL},
                                {"initialSkinName", "7_1"},
                                {"startingAnimation", "body_FnW"},
                                {"loop", true},
                                {"timeScale", 1.5},
                                {"sortingLayer", "Default"},
                                {"sortingOrder", 4},
                                {"radius", 0.6}});
    // The test makes no Rebuild() call of its own: skin and animation must be in place when
    // LoadJson() returns.
    SceneLoader::LoadJson(doc, "scenes/test.json", SceneManager::ActiveScene());
    GameObject* red = SceneManager::ActiveScene().Find("Red");
    ASSERT_TRUE(red);
    auto* anim = red->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->skin().name, "7_1");
    ASSERT_TRUE(anim->AnimationState().GetCurrent(0));
    EXPECT_EQ(anim->AnimationState().GetCurrent(0)->name(), "body_FnW");
    EXPECT_FLOAT_EQ(anim->timeScale, 1.5f);
    EXPECT_EQ(anim->sortingOrder, 4);
    EXPECT_FLOAT_EQ(anim->radius, 0.6f);
}

// A component with one fault. The message must name field, the json key at fault, and mentions, a
// further piece such as the bad value.
struct BadField {
    const char* label;
    json component;
    const char* field;
    const char* mentions;
};

// EngineTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class SkeletonContentErrorTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<BadField> {};

// An unknown skin that merely logs in a run-time Rebuild() must stop a scene from loading. FAIL()
// records the failure and returns, so it does not reach the catch.
TEST_P(SkeletonContentErrorTest, NamesSceneObjectAndField) {
    try {
        SceneLoader::LoadJson(SceneWith(GetParam().component), "scenes/test.json", SceneManager::ActiveScene());
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("scenes/test.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().field), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mentions), std::string::npos) << msg;
    }
}

// The labels become test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonContentErrorTest,
    ::testing::Values(
        BadField{"UnknownSkin", {{"skeletonData", BALL}, {"initialSkinName", "0_3"}}, "initialSkinName", "0_3"},
        BadField{"UnknownAnimation", {{"skeletonData", BALL}, {"startingAnimation", "dance"}}, "startingAnimation", "dance"},
        BadField{"MissingFile", {{"skeletonData", "skeleton/none.json"}}, "skeletonData", "skeleton/none.json"},
        BadField{"OutsideContent", {{"skeletonData", "../secret.json"}}, "skeletonData", "not a file under content"},
        BadField{"NotAString", {{"skeletonData", 3}}, "skeletonData", "expected"}),
    [](const auto& info) { return std::string(info.param.label); });

// The looping flag differs between the two: loop on the world figure, startingLoop on the graphic.
// Only the listed fields are required, so further ones may be registered without breaking this
// test.
TEST(SkeletonRegistryTest, BothComponentsAreRegistered) {
    const ComponentType* world = ComponentRegistry::Find("SkeletonAnimation");
    ASSERT_TRUE(world);
    for (const char* f : {"skeletonData", "initialSkinName", "startingAnimation", "loop", "timeScale", "sortingLayer",
                          "sortingOrder"}) {
        EXPECT_TRUE(world->fields.count(f)) << f;
    }
    const ComponentType* ui = ComponentRegistry::Find("SkeletonGraphic");
    ASSERT_TRUE(ui);
    for (const char* f : {"skeletonData", "initialSkinName", "startingAnimation", "startingLoop", "timeScale"}) {
        EXPECT_TRUE(ui->fields.count(f)) << f;
    }
}

}  // namespace
