// A camera whose followed point has come to rest settles on it exactly and then stays put, so a resting
// frame is the same picture as the last (the software renderer can keep its pixels) instead of creeping by
// fractions of a pixel for seconds: smoothed on both axes, at 60 and 30 frames a second, with a safe area
// that holds the camera short of the point, and after the target has been moving.
#include <cstdint>
#include <string>

#include "camera_test_support.h"
#include "engine/app/application.h"

using namespace Engine;

namespace {

class CameraSettleTest : public CameraTests::CameraTest {};

struct SettleCase {
    const char* name;
    int fps;
    float smoothing;
    bool safeArea;
    bool movingFirst;
};

TEST_F(CameraSettleTest, ACameraWhoseTargetRestsComesToRestExactly) {
    const SettleCase cases[] = {
        {"smoothed, 60 fps", 60, 0.15f, false, false},
        {"slow smoothing, 30 fps", 30, 0.3f, false, false},
        {"a safe area holds it short", 60, 0.15f, true, false},
        {"after chasing a moving ball", 60, 0.15f, false, true},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Application::ResetForTests();
        Application::SetHeadlessFrameTime(1.0f / float(c.fps));
        MakeRig();
        rig->horizontalSmoothing = rig->verticalSmoothing = c.smoothing;
        if (c.safeArea) rig->safeArea.bottom = 0.3f;
        GameObject* ball = Target("Ball", {7.3f, -2.6f});
        rig->AddCameraTarget(ball);
        if (c.movingFirst) {
            auto* mover = ball->AddComponent<CameraTests::Mover>();
            mover->velocity = {3, 1};
            Frames(c.fps);
            mover->velocity = {};
        }
        // Within about twelve time constants of the ball stopping the camera has stopped.
        Frames(int(12 * c.smoothing * float(c.fps)) + 1);
        const Vec2 settled = CamPos();
        const uint64_t version = cameraObject->transform().version();
        Frames(c.fps);
        EXPECT_EQ(CamPos().x, settled.x);
        EXPECT_EQ(CamPos().y, settled.y);
        EXPECT_EQ(cameraObject->transform().version(), version) << "the camera's transform was touched";
        if (!c.safeArea) {
            // On the followed point itself, not a rounding step short of it.
            EXPECT_EQ(settled.x, ball->transform().position().x);
            EXPECT_EQ(settled.y, ball->transform().position().y);
        }
    }
}

}  // namespace
