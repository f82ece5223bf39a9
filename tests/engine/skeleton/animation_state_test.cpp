#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/captured_log.h"

using namespace Engine;
using nlohmann::json;

namespace {

std::shared_ptr<const SkeletonData> TestData() {
    return SkeletonData::Parse(json::parse(R"({
      "mix": 0.1,
      "skins": [{"name": "default", "body": "#BFC6CF", "secondary": "#E6EAEE", "outline": "#5A636E", "pattern": "plain", "eyes": "round", "mark": "none"}],
      "animations": [
        {"name": "base", "duration": 2.0, "pose": {"squash": 0.1, "lookX": 0.5, "mouth": "smile"}},
        {"name": "once", "duration": 0.5, "pose": {"squash": 0.2, "lookX": -1, "mouth": "open"}},
        {"name": "cycle", "duration": 0.25, "pose": {"bounce": [[0, 0], [0.5, 1], [1, 0]]}},
        {"name": "other", "duration": 1.0, "pose": {"eyeOpen": 0}},
        {"name": "instant", "duration": 0}
      ]
    })"),
                               "test.json");
}

// Collects completion reports as "<source>:<name>".
struct Recorder {
    std::vector<std::string> lines;
    void Watch(AnimationState& state) {
        state.complete.AddListener([this](TrackEntry& e) { lines.push_back("state:" + e.name()); });
    }
    void Watch(TrackEntry& entry) {
        entry.complete.AddListener([this](TrackEntry& e) { lines.push_back("entry:" + e.name()); });
    }
};

void Step(AnimationState& state, float seconds, float frame = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += frame) state.Update(frame);
}

TEST(AnimationStateTest, OnceReportsOneCompletionEntryFirst) {
    AnimationState state(TestData());
    Recorder rec;
    rec.Watch(state);
    auto entry = state.SetAnimation(1, "once", false);
    ASSERT_TRUE(entry);
    rec.Watch(*entry);
    EXPECT_EQ(entry->name(), "once");
    EXPECT_FALSE(entry->loop);
    EXPECT_FLOAT_EQ(entry->duration(), 0.5f);

    state.Update(0.49f);
    EXPECT_TRUE(rec.lines.empty());
    state.Update(0.02f);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"entry:once", "state:once"}));
    state.Update(2.0f);
    EXPECT_EQ(rec.lines.size(), 2u);
    // It stays on its last frame.
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->NormalizedTime(), 1.0f);
    EXPECT_EQ(state.GetCurrent(1), entry);
}

TEST(AnimationStateTest, LoopReportsEveryLoopEnd) {
    AnimationState state(TestData());
    Recorder rec;
    rec.Watch(state);
    auto entry = state.SetAnimation(0, "cycle", true);
    rec.Watch(*entry);
    Step(state, 1.0f + 1.0f / 120.0f);  // four loops of 0.25 s
    ASSERT_EQ(rec.lines.size(), 8u);
    for (size_t i = 0; i < rec.lines.size(); i += 2) {
        EXPECT_EQ(rec.lines[i], "entry:cycle");
        EXPECT_EQ(rec.lines[i + 1], "state:cycle");
    }
    EXPECT_EQ(entry->completedLoops(), 4);
    // One long frame that spans several loops reports each of them.
    rec.lines.clear();
    state.Update(0.76f);
    EXPECT_EQ(rec.lines.size(), 6u);
}

TEST(AnimationStateTest, SetAnimationReplacesTheTrackAndSilencesTheOldEntry) {
    AnimationState state(TestData());
    Recorder rec;
    auto first = state.SetAnimation(1, "once", false);
    rec.Watch(*first);
    state.Update(0.3f);
    auto second = state.SetAnimation(1, "other", true);
    rec.Watch(*second);
    EXPECT_EQ(state.GetCurrent(1), second);
    EXPECT_FLOAT_EQ(second->time(), 0.0f);
    state.Update(0.3f);  // past the end "once" would have had
    state.Update(0.3f);
    EXPECT_TRUE(rec.lines.empty());
    state.Update(0.5f);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"entry:other"}));
    // Other tracks are untouched.
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(AnimationStateTest, ListenersMayChainTheNextAnimation) {
    // The ball's idle chain: each completion sets the next idle on the same track.
    AnimationState state(TestData());
    int started = 0;
    std::function<void()> playNext = [&] {
        ++started;
        auto e = state.SetAnimation(1, "once", false);
        e->complete.AddListener([&](TrackEntry&) { playNext(); });
    };
    playNext();
    Step(state, 2.1f);
    // 0.5 s each; a chained entry begins with the frame after its predecessor ends.
    EXPECT_GE(started, 4);
    EXPECT_LE(started, 5);
    EXPECT_EQ(state.GetCurrent(1)->name(), "once");
}

TEST(AnimationStateTest, UnknownNamesAndTracksPlayNothing) {
    AnimationState state(TestData());
    auto base = state.SetAnimation(0, "base", true);
    TestSupport::CapturedLog log;
    EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "base", true), nullptr);
    EXPECT_EQ(state.SetAnimation(AnimationState::MAX_TRACKS, "base", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), base);
    EXPECT_NE(log.Text().find("error|"), std::string::npos);
    EXPECT_NE(log.Text().find("'missing'"), std::string::npos);
    EXPECT_NO_THROW(state.Update(1.0f));
}

TEST(AnimationStateTest, AddAnimationStartsWhenTheCurrentOneCompletes) {
    AnimationState state(TestData());
    Recorder rec;
    rec.Watch(state);
    state.SetAnimation(1, "once", false);
    auto queued = state.AddAnimation(1, "cycle", true);
    ASSERT_TRUE(queued);
    state.Update(0.4f);
    EXPECT_EQ(state.GetCurrent(1)->name(), "once");
    state.Update(0.2f);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"state:once"}));
    EXPECT_EQ(state.GetCurrent(1), queued);
    // On an empty track it plays at once.
    auto direct = state.AddAnimation(2, "other", false);
    EXPECT_EQ(state.GetCurrent(2), direct);
}

TEST(AnimationStateTest, ClearTrackStopsReports) {
    AnimationState state(TestData());
    Recorder rec;
    rec.Watch(state);
    state.SetAnimation(1, "cycle", true);
    state.ClearTrack(1);
    state.Update(1.0f);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(state.GetCurrent(1), nullptr);
}

TEST(AnimationStateTest, TimeScalesMultiply) {
    AnimationState state(TestData());
    auto entry = state.SetAnimation(0, "base", true);
    state.timeScale = 2;
    entry->timeScale = 0.5f;
    state.Update(0.3f);
    EXPECT_FLOAT_EQ(entry->time(), 0.3f);
    state.timeScale = 0;
    state.Update(1.0f);
    EXPECT_FLOAT_EQ(entry->time(), 0.3f);
}

TEST(AnimationStateTest, ZeroLengthAnimationCompletesOnce) {
    AnimationState state(TestData());
    int reports = 0;
    state.complete.AddListener([&](TrackEntry&) { ++reports; });
    state.SetAnimation(0, "instant", false);
    state.Update(0.1f);
    state.Update(0.1f);
    EXPECT_EQ(reports, 1);
}

TEST(AnimationStateTest, DisposedStateIsSilentEvenMidUpdate) {
    auto state = std::make_shared<AnimationState>(TestData());
    int reports = 0;
    state->SetAnimation(0, "cycle", true);
    state->SetAnimation(1, "cycle", true);
    // The first report disposes the state (what a rebuild does); the other track must not report.
    state->complete.AddListener([&](TrackEntry&) {
        ++reports;
        state->Dispose();
    });
    state->Update(0.3f);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(state->disposed());
    EXPECT_EQ(state->SetAnimation(0, "base", true), nullptr);
}

TEST(AnimationStateTest, HigherTracksOverrideTheFaceAndAddToTheBody) {
    AnimationState state(TestData());
    state.SetAnimation(0, "base", true);
    SkeletonPose pose = state.Pose();
    EXPECT_FLOAT_EQ(pose[PoseChannel::Squash], 0.1f);
    EXPECT_FLOAT_EQ(pose[PoseChannel::LookX], 0.5f);
    EXPECT_EQ(pose.mouth, MouthShape::Smile);
    EXPECT_FLOAT_EQ(pose[PoseChannel::EyeOpen], 1.0f);  // not driven: rest value

    auto overlay = state.SetAnimation(1, "once", false);
    // The overlay fades in over the data's mix time (0.1 s) ...
    state.Update(0.05f);
    pose = state.Pose();
    EXPECT_NEAR(pose[PoseChannel::LookX], 0.5f + (-1 - 0.5f) * 0.5f, 1e-4);
    EXPECT_NEAR(pose[PoseChannel::Squash], 0.1f + 0.2f * 0.5f, 1e-4);
    // ... then rules the face; the body adds up.
    state.Update(0.1f);
    pose = state.Pose();
    EXPECT_FLOAT_EQ(pose[PoseChannel::LookX], -1.0f);
    EXPECT_NEAR(pose[PoseChannel::Squash], 0.3f, 1e-5);
    EXPECT_EQ(pose.mouth, MouthShape::Open);

    // Replacing the overlay crossfades from it to the new one.
    state.SetAnimation(1, "other", false);
    state.Update(0.05f);
    pose = state.Pose();
    EXPECT_NEAR(pose[PoseChannel::EyeOpen], 0.5f, 1e-4);
    EXPECT_NEAR(pose[PoseChannel::Squash], 0.1f + 0.2f * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(pose[PoseChannel::LookX], -1.0f);  // the old overlay still holds the gaze it set
    state.Update(0.1f);
    pose = state.Pose();
    EXPECT_FLOAT_EQ(pose[PoseChannel::EyeOpen], 0.0f);
    EXPECT_FLOAT_EQ(pose[PoseChannel::LookX], 0.5f);  // back to the base's gaze
}

TEST(AnimationStateTest, ShippedPosesDifferBetweenIdleWinAndDie) {
    const auto data = SkeletonData::Load("skeleton/ball.json");
    auto poseOf = [&](const char* overlay, bool loop) {
        AnimationState state(data);
        state.SetAnimation(0, "special_anim_mix", true);
        state.SetAnimation(1, overlay, loop);
        state.Update(0.3f);
        return state.Pose();
    };
    const SkeletonPose idle = poseOf("idle", false), win = poseOf("win", true), die = poseOf("die", false);
    EXPECT_LT(idle[PoseChannel::Arms], 0.1f);
    EXPECT_GT(win[PoseChannel::Arms], 0.9f);
    EXPECT_GT(win[PoseChannel::ArmLeft], 120.0f);  // raised
    EXPECT_EQ(win.eyes, EyeExpression::Happy);
    EXPECT_EQ(die.eyes, EyeExpression::Cross);
    EXPECT_EQ(die.mouth, MouthShape::Sad);
    EXPECT_EQ(idle.mouth, MouthShape::Smile);
    EXPECT_GT(win[PoseChannel::Sparkle], 0.5f);
    EXPECT_LT(idle[PoseChannel::Sparkle], 0.1f);
    EXPECT_NE(idle.values, win.values);
    EXPECT_NE(idle.values, die.values);

    // Death holds its last frame: crossed eyes and tears for as long as the ball lies dead.
    AnimationState state(data);
    state.SetAnimation(1, "die", false);
    state.Update(5.0f);
    const SkeletonPose dead = state.Pose();
    EXPECT_EQ(dead.eyes, EyeExpression::Cross);
    EXPECT_GT(dead[PoseChannel::Tears], 0.9f);

    // The call waves an arm.
    AnimationState calling(data);
    calling.SetAnimation(1, "call", true);
    calling.Update(0.2f);
    const float armA = calling.Pose()[PoseChannel::ArmRight];
    calling.Update(0.25f);
    const float armB = calling.Pose()[PoseChannel::ArmRight];
    EXPECT_GT(calling.Pose()[PoseChannel::Arms], 0.9f);
    EXPECT_GT(std::fabs(armA - armB), 10.0f);
}

}  // namespace
