/*
 * Plays camera cinematics frame by frame and checks where the camera is, how large its view is and
 * when each event fires. The fixture puts a CameraCinematics beside the rig on the camera object,
 * lets the rig follow a ball at the origin and records the events with their times. The tests add
 * targets, call Play and run frames through travel, hold and return, then compare the record and
 * the camera with the expected schedule.
 */
#include <string>
#include <vector>

#include "camera_test_support.h"

using namespace Engine;
using CameraTests::ExpectNear;

namespace {

// The length of one frame in seconds. Events can fire only on a frame, so the time checks allow
// one frame plus one percent for rounding.
constexpr float FRAME = 1.0f / 60;

class CameraCinematicsTest : public CameraTests::CameraTest {
protected:
    void SetUp() override {
        // Has to run first, because the rig and the camera object are used right below.
        CameraTest::SetUp();
        ball = Target("Ball", {0, 0});
        rig->AddCameraTarget(ball);
        player = cameraObject->AddComponent<CameraCinematics>();
        for (auto* e : {&player->onCinematicStarted, &player->onCinematicFinished}) {
            // The address tells which event this is. The flag is captured by value, since e and
            // started are gone when the event fires.
            bool started = e == &player->onCinematicStarted;
            e->AddListener([this, started] { Log(started ? "started" : "finished"); });
        }
        player->onCinematicTargetReached.AddListener([this](int i) { Log("reached " + std::to_string(i)); });
    }
    // Fills both lists together, so times[i] belongs to events[i]. Unscaled time keeps moving
    // while the time scale is 0.
    void Log(const std::string& what) {
        events.push_back(what);
        times.push_back(static_cast<float>(Time::unscaledTime()));
    }

    GameObject* ball = nullptr;
    CameraCinematics* player = nullptr;
    std::vector<std::string> events;
    std::vector<float> times;
};

TEST_F(CameraCinematicsTest, TravelsHoldsAndReturnsWithEventsOnTime) {
    GameObject* gate = Target("Gate", {30, 10});
    player->AddCinematicTarget(gate, 1.0f, 0.5f, 1, Ease::Linear);
    player->AddCinematicTarget(Vec2{-20, 0}, 0.5f, 1.0f, 1, Ease::OutQuad);
    player->returnTime = 1.0f;
    player->returnEase = Ease::Linear;
    Frames(1);
    const float t0 = static_cast<float>(Time::unscaledTime());
    ASSERT_TRUE(player->Play());

    Frames(30);  // half way to the gate, linear
    ExpectNear(CamPos(), {15, 5}, 0.3f);
    // Frame 75 is 1.25 s in, inside the hold from 1.0 to 1.5 s.
    Frames(45);  // holding at the gate; the ball is ignored
    ExpectNear(CamPos(), {30, 10}, 1e-4f);
    EXPECT_EQ(player->currentTargetIndex(), 0);
    // 275 frames are about 4.6 s, past the expected end: 1.0 of travel + 0.5 of hold + 0.5 of
    // travel = 2.0, then 1.0 of hold + 1.0 of return = 4.0.
    Frames(200);

    const std::vector<std::string> order{"started", "reached 0", "reached 1", "finished"};
    ASSERT_EQ(events, order);
    // started at once; reached 0 after its travel; reached 1 after the hold and the second travel; finished
    // after the second hold and the way back.
    const float expected[] = {0, 1.0f, 2.0f, 4.0f};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_NEAR(times[i] - t0, expected[i], FRAME * 1.01f) << order[i];
    EXPECT_FALSE(player->isPlaying());
    ExpectNear(CamPos(), {0, 0}, 1e-4f, "back on the ball");

    // The rig follows again.
    ball->transform().SetPosition(Vec2(3, 4));
    Frames(1);
    ExpectNear(CamPos(), {3, 4}, 1e-4f);
}

TEST_F(CameraCinematicsTest, AnEndlessHoldWaitsForGoToNext) {
    player->AddCinematicTarget(Vec2{10, 0}, 0.5f, CinematicTarget::HOLD_UNTIL_NEXT, 1, Ease::Linear);
    player->returnTime = 0.5f;
    player->Play();
    // Ten seconds, far longer than the timed parts of this cinematic.
    Frames(600);
    EXPECT_EQ(player->phase(), CameraCinematics::Phase::Holding);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "reached 0"}));
    float asked = static_cast<float>(Time::unscaledTime());
    player->GoToNextTarget();
    // The phase changes within the call, before another frame runs. As there is no second target,
    // the next phase is the return.
    EXPECT_EQ(player->phase(), CameraCinematics::Phase::Returning);
    Frames(40);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "finished");
    EXPECT_NEAR(times[2] - asked, 0.5f, FRAME * 1.01f);
}

TEST_F(CameraCinematicsTest, GoToNextDuringATravelSkipsThatHold) {
    player->AddCinematicTarget(Vec2{10, 0}, 0.5f, 3.0f, 1, Ease::Linear);
    player->AddCinematicTarget(Vec2{10, 10}, 0.5f, 0.0f, 1, Ease::Linear);
    player->returnTime = 0.5f;
    player->Play();
    const float t0 = static_cast<float>(Time::unscaledTime());
    Frames(10);
    // Asked 10 frames into a travel of 30. The travel still finishes and reports target 0, and
    // only the hold is dropped: reached 1 comes at 0.5 + 0.5 = 1.0 s instead of 4.0 s.
    player->GoToNextTarget();
    Frames(120);
    ASSERT_EQ(events, (std::vector<std::string>{"started", "reached 0", "reached 1", "finished"}));
    EXPECT_NEAR(times[2] - t0, 1.0f, FRAME * 1.01f) << "no three-second hold at the first target";
    EXPECT_NEAR(times[3] - t0, 1.5f, FRAME * 1.01f);
}

TEST_F(CameraCinematicsTest, ZoomsPerTargetAndComesBackToTheStartingSize) {
    player->AddCinematicTarget(Vec2{10, 0}, 0.5f, 0.5f, 2.0f, Ease::Linear);  // twice as close: size 2.5
    // An explicit size wins over the zoom: zoom 1 alone would give the starting size of 5.
    player->AddCinematicTarget(Vec2{20, 0}, 0.5f, 0.5f, 1, Ease::Linear).orthographicSize = 9;
    player->returnTime = 0.5f;
    float sizeAtReached[2] = {0, 0};
    player->onCinematicTargetReached.AddListener([&](int i) { sizeAtReached[i] = cam->orthographicSize; });
    player->Play();
    Frames(15);
    // After 15 of 30 frames a linear travel is half done: (5 + 2.5) / 2 = 3.75.
    EXPECT_NEAR(cam->orthographicSize, 3.75f, 0.1f) << "half way from 5 to 2.5";
    Frames(200);
    EXPECT_FLOAT_EQ(sizeAtReached[0], 2.5f);
    EXPECT_FLOAT_EQ(sizeAtReached[1], 9.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    ASSERT_EQ(events.back(), "finished");
}

TEST_F(CameraCinematicsTest, RealTimeCinematicsPlayWhileTheGameIsPaused) {
    player->AddCinematicTarget(Vec2{10, 0}, 0.5f, 0.5f, 1, Ease::Linear);
    player->returnTime = 0.5f;
    Time::SetTimeScale(0);
    player->Play();
    Frames(120);
    EXPECT_TRUE(player->isPlaying()) << "scaled time stands still";
    EXPECT_EQ(CamPos(), Vec2(0, 0));

    // Switched on in the middle of playing, and it takes effect without another Play. The 120
    // frames are 2 s of real time, enough for 0.5 + 0.5 + 0.5.
    player->ignoreTimeScale = true;
    Frames(120);
    EXPECT_EQ(events.back(), "finished");
}

TEST_F(CameraCinematicsTest, PlayingAgainReplacesTargetsAndListeners) {
    player->AddCinematicTarget(Vec2{10, 0}, 1.0f, CinematicTarget::HOLD_UNTIL_NEXT);
    player->returnTime = 0.5f;
    player->Play();
    Frames(30);

    // A second cinematic set up the way the level's cinematic view does it: new target, new listeners.
    player->ClearCinematicTargets();
    player->AddCinematicTarget(Vec2{0, 20}, 0.5f, 0.0f, 1, Ease::Linear);
    // The fixture's recording listeners go too, so any growth of events after this would come from
    // a listener that was not removed.
    for (auto* e : {&player->onCinematicStarted, &player->onCinematicFinished}) e->RemoveAllListeners();
    player->onCinematicTargetReached.RemoveAllListeners();
    std::vector<std::string> second;
    player->onCinematicTargetReached.AddListener([&](int i) {
        second.push_back("reached " + std::to_string(i));
        // Checked inside the event: the camera must already stand on the target when its listeners
        // run.
        ExpectNear(CamPos(), {0, 20}, 1e-4f, "at the new target");
    });
    player->onCinematicFinished.AddListener([&] { second.push_back("finished"); });
    player->Play();
    Frames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"started"})) << "the first cinematic's listeners never ran again";
    EXPECT_EQ(second, (std::vector<std::string>{"reached 0", "finished"}));
}

TEST_F(CameraCinematicsTest, HoldsOnAMovingObjectAndKeepsInsideTheBounds) {
    // The four numbers are left, right, top and bottom.
    rig->boundaries = {true, true, true, true, -30, 30, 20, -20};
    GameObject* platform = Target("Platform", {0, 10});
    platform->AddComponent<CameraTests::Mover>()->velocity = {10, 0};
    player->AddCinematicTarget(platform, 0.5f, CinematicTarget::HOLD_UNTIL_NEXT, 1, Ease::Linear);
    player->Play();
    Frames(60);
    float x = platform->transform().position().x;
    ExpectNear(CamPos(), {x, 10}, 1e-3f);
    Frames(120);
    // Makes sure the platform has gone well past x = 20, where the camera has to stop: the right
    // bound 30 less half the view's width of 20.
    EXPECT_GT(platform->transform().position().x, 25.0f);
    ExpectNear(CamPos(), {20, 10}, 1e-3f, "stopped by the right bound (view 20 wide)");

    // Stopping hands the camera back without a finished event.
    player->Stop();
    Frames(1);
    ExpectNear(CamPos(), {0, 0}, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "reached 0"}));
}

TEST_F(CameraCinematicsTest, CannotPlayWithoutTargetsOrRig) {
    // Two separate reasons to refuse: this player has a rig but no target, the orphan below a
    // target but no rig.
    EXPECT_FALSE(player->Play());
    GameObject* lone = GameObject::Create("Lone");
    auto* orphan = lone->AddComponent<CameraCinematics>();
    orphan->AddCinematicTarget(Vec2{1, 1});
    EXPECT_FALSE(orphan->Play());
    EXPECT_TRUE(events.empty());
}

}  // namespace
