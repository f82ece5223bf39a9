/*
 * Drives the camera rig through its follow, zoom, bounds, safe area, retargeting and update modes,
 * and compares the camera with positions worked out by hand. The fixture supplies a rig with a
 * camera of size 5 and aspect 2, so the view is 20 wide and 10 high. Tests of where the camera
 * should rest call SnapToTargets, while tests of motion run frames and check the way there. The
 * last test checks the clamping of CameraBounds without a rig.
 */
#include <cmath>
#include <string>
#include <vector>

#include "camera_test_support.h"
#include "engine/app/application.h"

using namespace Engine;
using CameraTests::ExpectNear;

namespace {

class CameraRigTest : public CameraTests::CameraTest {};

TEST_F(CameraRigTest, SmoothedFollowClosesInWithoutOvershootAndSettles) {
    rig->horizontalSmoothing = rig->verticalSmoothing = 0.2f;
    rig->AddCameraTarget(Target("Ball", {10, 4}));
    // Larger than any real gap, so the first frame passes the comparison.
    float lastGap = 1e9f;
    for (int i = 0; i < 12; ++i) {  // 0.2 s: one time constant
        Frames(1);
        float gap = Vec2::Distance(CamPos(), {10, 4});
        EXPECT_LT(gap, lastGap) << "frame " << i;
        EXPECT_LE(CamPos().x, 10.0f) << "no overshoot";
        lastGap = gap;
    }
    // After one time constant about 63% of the way is covered.
    EXPECT_NEAR(CamPos().x, 10 * (1 - std::exp(-1.0f)), 0.05f);
    // 1 - exp(-1) is 0.632, so x should be near 6.32 and y near 2.53.
    EXPECT_NEAR(CamPos().y, 4 * (1 - std::exp(-1.0f)), 0.05f);
    // Another 2.5 s is 12.5 time constants, which leaves a gap far below the tolerance.
    Frames(150);
    ExpectNear(CamPos(), {10, 4}, 1e-3f);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().z, -10) << "the rig keeps the camera's depth";
}

// Where the camera is, sampled every half second.
struct Sample {
    Vec2 position;
    float size;
};

TEST_F(CameraRigTest, FollowAndZoomTraceTheSamePathAt60And30FramesPerSecond) {
    // Runs the same scene from a fresh application at the given frame rate. MakeRig has to follow
    // the reset, so that rig, cam and cameraObject point to the new objects. The samples are
    // copied values, which stay usable after the next run has replaced the scene.
    auto run = [&](int fps) {
        Application::ResetForTests();
        Application::SetHeadlessFrameTime(1.0f / fps);
        MakeRig();
        rig->horizontalSmoothing = 0.3f;
        rig->verticalSmoothing = 0.15f;
        rig->zoomSmoothing = 0.4f;
        rig->SetZoomTarget(8);
        GameObject* ball = Target("Ball", {6, -2});
        ball->AddComponent<CameraTests::Mover>()->velocity = {4, 1.5f};
        rig->AddCameraTarget(ball).smoothing = 0.1f;
        std::vector<Sample> samples;
        for (int half = 0; half < 6; ++half) {
            // Half a second is 30 frames at 60 a second and 15 at 30, so both runs sample at the
            // same moments. The rate has to be even for that.
            Frames(fps / 2);
            samples.push_back({CamPos(), cam->orthographicSize});
        }
        return samples;
    };
    auto at60 = run(60);
    auto at30 = run(30);
    ASSERT_EQ(at60.size(), at30.size());
    for (size_t i = 0; i < at60.size(); ++i) {
        std::string when = "at " + std::to_string(0.5 * (i + 1)) + " s";
        ExpectNear(at30[i].position, at60[i].position, 0.02f, when);
        EXPECT_NEAR(at30[i].size, at60[i].size, 1e-3f) << when;
    }
    // And it really chased: a moving ball, so the camera trails it by a steady lag, not a growing one.
    EXPECT_GT(at60.back().position.x, 10.0f);
    // Three seconds are 7.5 times the zoom smoothing, which leaves about 3 x exp(-7.5) = 0.002 of
    // the way from 5 to 8.
    EXPECT_NEAR(at60.back().size, 8, 0.02f);
}

TEST_F(CameraRigTest, LooksAtTheInfluenceWeightedMeanPerAxis) {
    struct Case {
        const char* name;
        float aH, aV, bH, bV;
        Vec2 expected;
    };
    // Each axis is a mean of its own. With b three times as strong, x is (0 x 1 + 10 x 3) / 4 =
    // 7.5 and y is 6 x 3 / 4 = 4.5. When the weights of an axis add up to 0 there is no mean, and
    // the camera's own coordinate stays.
    const Case cases[] = {
        {"equal", 1, 1, 1, 1, {5, 3}},
        {"b three times as strong", 1, 1, 3, 3, {7.5f, 4.5f}},
        {"b ignored vertically", 1, 1, 1, 0, {5, 0}},
        {"nobody vertically: camera keeps its height", 1, 0, 1, 0, {5, 1.25f}},
    };
    GameObject* a = Target("A", {0, 0});
    GameObject* b = Target("B", {10, 6});
    for (const Case& c : cases) {
        // Puts the height back to 1.25 for each case, as the last one expects to find it
        // unchanged.
        cameraObject->transform().SetPosition(Vec3(0, 1.25f, -10));
        rig->RemoveAllCameraTargets();
        rig->AddCameraTarget(a, c.aH, c.aV);
        rig->AddCameraTarget(b, c.bH, c.bV);
        rig->SnapToTargets();
        ExpectNear(CamPos(), c.expected, 1e-4f, c.name);
    }
}

TEST_F(CameraRigTest, TargetAndRigOffsetsAddToTheFollowedPoint) {
    rig->AddCameraTarget(Target("Ball", {2, 3}), 1, 1, 0, {1, 0});
    rig->offset = {0, 2};
    // The target's offset is part of this point, (2, 3) + (1, 0), while the rig's own offset is
    // added only in FollowPoint.
    EXPECT_EQ(rig->TargetPosition(), Vec2(3, 3));
    EXPECT_EQ(rig->FollowPoint(), Vec2(3, 5));
    Frames(1);
    ExpectNear(CamPos(), {3, 5}, 1e-5f);
}

TEST_F(CameraRigTest, KeepsTheViewInsideTheUsedBounds) {
    // Size 5 and aspect 2: the view is 20 wide and 10 high.
    struct Case {
        const char* name;
        CameraBounds bounds;
        Vec2 target;
        Vec2 expected;
    };
    // Half the view is 10 by 5, so inside these bounds the centre may go from -20 to 20 across and
    // from -15 to 15 up and down.
    CameraBounds level{true, true, true, true, -30, 30, 20, -20};
    CameraBounds openTop = level;
    openTop.useTop = false;
    // Only 10 wide and 4 high, less than the view. No centre satisfies both sides, so the middle
    // is used: (-4 + 6) / 2 = 1 and (3 - 1) / 2 = 1.
    CameraBounds narrow{true, true, true, true, -4, 6, 3, -1};
    const Case cases[] = {
        {"inside", level, {5, 5}, {5, 5}},
        {"past the right", level, {100, 0}, {20, 0}},
        {"past the left", level, {-100, 0}, {-20, 0}},
        {"past the top", level, {0, 40}, {0, 15}},
        {"past the bottom", level, {0, -40}, {0, -15}},
        {"top not used", openTop, {0, 40}, {0, 40}},
        {"view larger than the bounds: centred", narrow, {50, -50}, {1, 1}},
    };
    GameObject* ball = Target("Ball", {});
    rig->AddCameraTarget(ball);
    for (const Case& c : cases) {
        rig->boundaries = c.bounds;
        ball->transform().SetPosition(c.target);
        rig->SnapToTargets();
        ExpectNear(CamPos(), c.expected, 1e-4f, c.name);
    }
}

TEST_F(CameraRigTest, ASafeAreaKeepsTheTargetClearOfTheCoveredStripEvenAtABoundAndWhileLagging) {
    // The view is 20 x 10; the bottom 30% (3 units) and the top 10% (1 unit) lie under controls and panels.
    rig->safeArea = {.top = 0.1f, .bottom = 0.3f};
    rig->boundaries = {true, true, false, true, -30, 30, 0, 0};
    GameObject* ball = Target("Ball", {0, 0.5f});
    rig->AddCameraTarget(ball);
    // Resting just above the level's floor: a plain clamp would hold the view's bottom edge at the floor and
    // leave the ball under the controls; the bound holds the safe part instead.
    rig->SnapToTargets();
    // At y = 2 the view's bottom edge is at -3, and the covered 3 units end exactly at the floor,
    // 0. A plain clamp would give y = 5.
    ExpectNear(CamPos(), {0, 2}, 1e-4f, "the floor on the safe part's lower edge, the ball above it");

    // Falling fast with a slow follow: the lag never carries it into the strip at the bottom or the top.
    rig->verticalSmoothing = 0.5f;
    // A jump of almost 40 units: the camera has to close it on the first frame despite its slow
    // smoothing, or the ball would be out of view.
    ball->transform().SetPosition(Vec2{0, 40});
    auto* mover = ball->AddComponent<CameraTests::Mover>();
    mover->velocity = {0, -20};
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float y = ball->transform().position().y;
        // The clear part reaches from 2 units below the camera to 4 above it: 5 less the 3 covered
        // at the bottom, and 5 less the 1 at the top.
        ASSERT_GE(y, CamPos().y - 5 + 3 - 1e-3f) << "frame " << i;
        ASSERT_LE(y, CamPos().y + 5 - 1 + 1e-3f) << "frame " << i;
    }
}

TEST_F(CameraRigTest, ZoomingOutAtABoundPushesTheViewBackInside) {
    rig->boundaries = {true, true, true, true, -30, 30, 20, -20};
    rig->AddCameraTarget(Target("Ball", {100, 100}));
    rig->SnapToTargets();
    ExpectNear(CamPos(), {20, 15}, 1e-4f);
    rig->zoomSmoothing = 0.2f;
    rig->SetZoomTarget(8);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        float s = cam->orthographicSize, w = s * 2;
        // Tested on every frame, since the clamp has to use the size of that same frame: a view
        // that grew after clamping would stick out for a moment.
        ASSERT_LE(CamPos().x + w, 30 + 1e-3f) << "frame " << i;
        ASSERT_LE(CamPos().y + s, 20 + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(cam->orthographicSize, 8, 1e-3f);
    // At size 8 half the view is 16 by 8, so the corner allows 30 - 16 = 14 and 20 - 8 = 12.
    ExpectNear(CamPos(), {14, 12}, 1e-3f);

    // Zoomed out past the whole level: centred on it.
    rig->SetZoomImmediately(25);
    Frames(1);
    ExpectNear(CamPos(), {0, 0}, 1e-4f);
}

TEST_F(CameraRigTest, RetargetingKeepsTheTargetSettingsAndGlidesOver) {
    rig->horizontalSmoothing = rig->verticalSmoothing = 0.2f;
    GameObject* blue = Target("Blue", {0, 0});
    GameObject* red = Target("Red", {10, 0});
    rig->AddCameraTarget(blue, 1, 0.5f, 0, {0, 1});
    rig->SnapToTargets();
    ExpectNear(CamPos(), {0, 1}, 1e-4f);

    EXPECT_FALSE(rig->RetargetCamera(red, blue)) << "red is not followed";
    ASSERT_TRUE(rig->RetargetCamera(blue, red));
    ASSERT_EQ(rig->cameraTargets.size(), 1u);
    EXPECT_EQ(rig->cameraTargets[0].target.Get(), red);
    EXPECT_FLOAT_EQ(rig->cameraTargets[0].influenceV, 0.5f);
    EXPECT_EQ(rig->cameraTargets[0].offset, Vec2(0, 1));
    Frames(1);
    // One frame covers 1 - exp(-(1/60) / 0.2), about 8 percent of the way, or 0.8 units.
    EXPECT_GT(CamPos().x, 0.1f);
    EXPECT_LT(CamPos().x, 5.0f) << "no jump";
    Frames(120);
    // The offset still lifts the camera to 1. The vertical influence of 0.5 does not show, because
    // the weight of a single target cancels out of the mean.
    ExpectNear(CamPos(), {10, 1}, 1e-3f);
}

TEST_F(CameraRigTest, TargetsFadeInAndOutWithBlendTimesAndDestroyedOnesAreDropped) {
    GameObject* a = Target("A", {0, 0});
    GameObject* b = Target("B", {10, 0});
    rig->AddCameraTarget(a);
    rig->AddCameraTarget(b, 1, 1, 1.0f);  // fades in over a second
    Frames(1);
    EXPECT_LT(CamPos().x, 1.0f);
    Frames(30);
    const float w = 31.0f / 60;  // b's strength after 31 frames of its one-second fade
    // a stays at full weight at x = 0, so b alone pulls: 10 x 0.517 / 1.517 = 3.41.
    EXPECT_NEAR(CamPos().x, 10 * w / (1 + w), 1e-3f);
    Frames(40);
    // After 71 frames the fade is over, and equal weights meet in the middle.
    EXPECT_NEAR(CamPos().x, 5, 1e-4f);

    EXPECT_TRUE(rig->RemoveCameraTarget(a, 0.5f));
    // Half way through its fade a still holds the camera back. Once the fade is done, a's entry
    // leaves the list by itself.
    Frames(15);
    EXPECT_GT(CamPos().x, 5.5f);
    EXPECT_LT(CamPos().x, 9.5f);
    Frames(30);
    ASSERT_EQ(rig->cameraTargets.size(), 1u) << "a faded out and was removed";
    EXPECT_NEAR(CamPos().x, 10, 1e-4f);

    Engine::Destroy(b);
    Frames(2);
    EXPECT_TRUE(rig->cameraTargets.empty());
    EXPECT_NEAR(CamPos().x, 10, 1e-4f) << "with nothing to follow the camera stays";
}

TEST_F(CameraRigTest, UpdateModesDecideWhenTheCameraMoves) {
    GameObject* ball = Target("Ball", {});
    ball->AddComponent<CameraTests::Mover>()->velocity = {6, 0};
    rig->horizontalSmoothing = 0.25f;
    rig->AddCameraTarget(ball);

    rig->SetUpdateMode(CameraUpdateMode::Manual);
    Frames(10);
    EXPECT_EQ(CamPos(), Vec2(0, 0)) << "manual: only Step moves it";
    rig->Step(0.1f);
    EXPECT_GT(CamPos().x, 0.0f);

    // Fixed: once per physics step with the fixed delta, i.e. exactly what stepping by hand at each step does.
    rig->SetUpdateMode(CameraUpdateMode::Fixed);
    // A second rig that starts from the same place, follows the same ball and is stepped only by
    // the handler below. It shows where the first one should be.
    GameObject* twinObj = GameObject::Create("Twin");
    twinObj->transform().SetPosition(cameraObject->transform().position());
    auto* twin = twinObj->AddComponent<CameraRig2D>();
    twin->aspect = 2;
    twin->horizontalSmoothing = 0.25f;
    twin->SetUpdateMode(CameraUpdateMode::Manual);
    twin->AddCameraTarget(ball);
    int steps = 0;
    // The handler refers to local variables, so it has to be removed before the test ends.
    int handler = Application::AddPhaseHandler(FramePhase::Physics, [&] {
        ++steps;
        twin->Step(Time::fixedDeltaTime());
    });
    Frames(30);
    Application::RemovePhaseHandler(handler);
    // 30 frames are half a second, and 25 steps in that time are one every 0.02 s. Steps and
    // frames do not coincide, so a rig that moved once a frame would drift away from its twin.
    EXPECT_EQ(steps, 25);
    ExpectNear(CamPos(), twinObj->transform().position().xy(), 1e-5f);

    // Fixed mode stands still while the time scale is 0; Late mode too (it uses scaled time).
    for (CameraUpdateMode mode : {CameraUpdateMode::Fixed, CameraUpdateMode::Late}) {
        rig->SetUpdateMode(mode);
        Time::SetTimeScale(0);
        Vec2 before = CamPos();
        // Gives the camera something to chase while time stands still; without a distance to
        // cover, staying in place would prove nothing.
        ball->transform().SetPosition(Vec2(50, 0));
        Frames(10);
        EXPECT_EQ(CamPos(), before);
        Time::SetTimeScale(1);
        Frames(10);
        EXPECT_GT(CamPos().x, before.x + 1);
    }
}

TEST_F(CameraRigTest, SnapToTargetsJumpsAtOnceIncludingZoomAndLag) {
    rig->horizontalSmoothing = rig->verticalSmoothing = 1.0f;
    rig->zoomSmoothing = 1.0f;
    GameObject* ball = Target("Ball", {40, -7});
    // Smoothing of the target comes on top of that of the rig, so there are two lags and a zoom
    // for the snap to finish. If one were left over, the camera would move again on the next
    // frame.
    rig->AddCameraTarget(ball).smoothing = 2.0f;
    rig->SetZoomTarget(3);
    Frames(2);
    EXPECT_LT(CamPos().x, 5.0f) << "a slow rig is still far from the ball";
    rig->SnapToTargets();
    ExpectNear(CamPos(), {40, -7}, 1e-4f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    Frames(1);
    ExpectNear(CamPos(), {40, -7}, 1e-4f, "nothing left to catch up");
}

TEST_F(CameraRigTest, ZoomTargetZeroLeavesTheSizeToOtherCode) {
    rig->AddCameraTarget(Target("Ball", {}));
    cam->orthographicSize = 12;  // someone else (a look-around) sets the size
    Frames(10);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
    rig->SetZoomTarget(6);
    Frames(200);
    EXPECT_NEAR(cam->orthographicSize, 6, 1e-3f);
}

TEST(CameraBoundsTest, ClampOnEachAxisIndependently) {
    CameraBounds b{true, false, false, true, 0, 0, 0, 0};
    // The last two arguments are half the view's width and height. With left and bottom at 0, the
    // centre can go no lower than 0 + 2 and 0 + 1.
    EXPECT_EQ(b.Clamp({-5, -5}, 2, 1), Vec2(2, 1));
    EXPECT_EQ(b.Clamp({100, 100}, 2, 1), Vec2(100, 100)) << "right and top are open";
    EXPECT_FALSE(CameraBounds{}.AnyUsed());
}

}  // namespace
