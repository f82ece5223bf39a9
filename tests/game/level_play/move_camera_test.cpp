// The camera look-around through the level's stick, the level cinematic and the full-screen fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/rect_transform.h"
#include "game/level_play/ball_world.h"
#include "game/level_play/cinematic_view.h"
#include "game/level_play/fade_img.h"
#include "game/level_play/move_camera.h"

namespace BallTest {
namespace {

// These limit the edges of the view, not its centre: with a half-width w, the camera's x can run
// from -12 + w to 40 - w.
constexpr float RIGHT_BOUND = 40;
constexpr float LEFT_BOUND = -12;

// A level reduced to the parts that touch the camera: a rig following one ball, a stick, and the
// look-around and cinematic components. The tests fire the stick's events directly, so no touch
// input is involved.
class CameraTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 2, -10});
        cam->AddComponent<Engine::Camera>()->orthographicSize = 6;
        rig = cam->AddComponent<Engine::CameraRig2D>();
        rig->boundaries = {.useLeft = true, .useRight = true, .left = LEFT_BOUND, .right = RIGHT_BOUND};
        player = cam->AddComponent<Engine::CameraCinematics>();
        // The cinematic test runs with the time scale at 0, and the player has to keep advancing
        // there.
        player->ignoreTimeScale = true;

        blue = BallOnFloor("Blue", 0);
        GameObject* level = GameObject::Create("Level");
        controller = level->AddComponent<GamePlayController>();
        controller->blue = blue.controller->SelfRef<CharacterController>();
        // The controlled character must be the blue ball, because the tests start its movement
        // through the controller and read the result from the ball.
        controller->controlCharacter = controller->blue;
        stick = Engine::RectTransform::Create("CameraStick", nullptr).gameObject().AddComponent<Engine::OnScreenStick>();
        controller->cameraStick = stick->SelfRef<Engine::OnScreenStick>();
        look = level->AddComponent<MoveCamera>();
        view = level->AddComponent<CinematicView>();
        view->moveTime = 0.5f;
        view->waitTime = 0.25f;
        view->moveBackTime = 0.5f;
        rig->AddCameraTarget(blue.object);
        // The test bodies start from a scene that has already run a frame with its target set.
        Frames(1);
    }

    float CameraX() const { return rig->CameraPosition().x; }

    // Plain pointers to components on the scene's objects. SetUp fills them again for each test,
    // since gtest builds a new fixture every time.
    Engine::CameraRig2D* rig = nullptr;
    Engine::CameraCinematics* player = nullptr;
    Ball blue;
    GamePlayController* controller = nullptr;
    Engine::OnScreenStick* stick = nullptr;
    MoveCamera* look = nullptr;
    CinematicView* view = nullptr;
};

TEST_F(CameraTest, HoldingTheStickPausesTheLevelAndMovesTheCameraAFixedStepPerFrameUpToTheRightBound) {
    // The ball is given a direction first, so that the None found after the press shows the pause
    // cleared it.
    controller->MoveRight();
    stick->onPress.Invoke();
    stick->onDrag.Invoke({1, 0});
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    EXPECT_EQ(rig->updateMode(), Engine::CameraUpdateMode::Manual);

    const float before = CameraX();
    const float y = rig->CameraPosition().y;
    Frames(1);
    // cameraSpeed is a distance per frame, not per second: one frame with the stick fully right
    // moves the camera by exactly that value.
    EXPECT_NEAR(CameraX() - before, look->cameraSpeed, 1e-3f);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);

    Frames(60);  // the zoom is done and the camera long at the bound
    EXPECT_NEAR(rig->OrthographicSize(), look->zoomOnMove, 1e-3f);
    // The right edge of the view is the centre plus the half-width, which is the orthographic size
    // times the aspect. The zoomed size is used because the zoom changes how far the centre may
    // go.
    EXPECT_NEAR(CameraX() + look->zoomOnMove * rig->Aspect(), RIGHT_BOUND, 1e-3f);
    EXPECT_NEAR(rig->CameraPosition().y, y, 1e-3f);  // no vertical input
}

TEST_F(CameraTest, ReleasingTheStickZoomsBackGlidesHomeAndHandsTheCameraBackToTheRig) {
    // The mode is read before the press, since holding the stick switches it to Manual and the
    // release has to restore whatever was there.
    const Engine::CameraUpdateMode before = rig->updateMode();
    stick->onPress.Invoke();
    stick->onDrag.Invoke({1, 0});
    Frames(30);
    stick->onDrag.Invoke({0, 0});
    stick->onRelease.Invoke();
    EXPECT_EQ(controller->gameState(), GameState::Playing);
    Frames(60);  // longer than the 0.75 s glide
    EXPECT_NEAR(rig->OrthographicSize(), 6, 1e-3f);
    // The expected end is worked out by the rig itself: its follow point, brought within the
    // bounds at the restored zoom.
    EXPECT_NEAR(CameraX(), rig->ClampToBounds(rig->FollowPoint()).x, 0.05f);
    EXPECT_EQ(rig->updateMode(), before);
}

TEST_F(CameraTest, WithASafeAreaTheGlideBackEndsWhereTheRigFramesTheBallSoTheHandOverDoesNotJump) {
    // The ball rests just above the bottom bound: the rig frames it above the covered bottom strip, with the
    // view reaching below the bound.
    rig->safeArea = {.bottom = 0.3f};
    rig->boundaries.useBottom = true;
    // The bound lies 1.5 below the ball's centre. Fitting the whole view, 6 units from centre to
    // bottom edge, would put the camera at least 4.5 above the ball, which is not where the rig
    // frames it.
    rig->boundaries.bottom = blue.object->transform().position().y - 1.5f;
    rig->SnapToTargets();
    const Engine::Vec2 home = rig->CameraPosition();
    const Engine::CameraUpdateMode before = rig->updateMode();
    stick->onPress.Invoke();
    stick->onDrag.Invoke({1, 1});
    Frames(20);
    stick->onDrag.Invoke({0, 0});
    stick->onRelease.Invoke();
    int frames = 0;
    // The loop stops on the first frame in which the rig has the camera again, so the position is
    // compared before later frames can hide a jump. The limit of 120 frames turns a missing
    // hand-over into a failure instead of an endless loop.
    while (rig->updateMode() != before && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(rig->updateMode(), before) << "the rig never took the camera back";
    EXPECT_NEAR(rig->CameraPosition().x, home.x, 0.05f);
    EXPECT_NEAR(rig->CameraPosition().y, home.y, 0.05f) << "the glide stopped where the whole view fits the bounds";
}

TEST_F(CameraTest, WithTheViewWiderThanTheBoundsTheRightBoundWins) {
    look->boundaries = {.useLeft = true, .useRight = true, .left = -2, .right = 2};
    const float w = rig->OrthographicSize() * rig->Aspect();
    // The two bounds contradict each other here. With an aspect of 2, w is 12: the left bound asks
    // for x = 10 and the right one for x = -10, and -10 is expected.
    EXPECT_NEAR(look->Clamp({0, 0}).x, 2 - w, 1e-4f);
}

TEST_F(CameraTest, ACinematicReplacedBeforeItPlaysOutRunsOnlyTheNewListeners) {
    GameObject* first = GameObject::Create("First");
    first->transform().SetPosition({-8, 3, 0});
    GameObject* second = GameObject::Create("Second");
    second->transform().SetPosition({20, 3, 0});
    std::vector<std::string> heard;
    // Builds a listener that holds its own copy of the text but writes to heard by reference, so
    // heard has to outlive the cinematics.
    auto log = [&heard](std::string what) { return [&heard, what] { heard.push_back(what); }; };

    Engine::Time::SetTimeScale(0);  // a cinematic plays while the level is logically paused
    view->StartCinematic(first, log("start 1"), log("reached 1"), log("complete 1"));
    // This go-on belongs to the first cinematic. No frame runs before the replacement, so it is
    // still pending when the second one starts.
    view->JumpNext();
    view->StartCinematic(second, log("start 2"), log("reached 2"), log("complete 2"));
    // One second covers the 0.5 s move and the 0.25 s wait. A go-on left over from the first
    // cinematic would by now have the camera on its way back from x = 20.
    Frames(60);
    EXPECT_NEAR(CameraX(), 20, 0.05f);
    EXPECT_TRUE(player->isPlaying());  // holds: the first cinematic's go-on was dropped
    view->JumpNext();
    // Enough for the wait and the way back, 0.75 s together.
    Frames(60);
    EXPECT_FALSE(player->isPlaying());
    // The first one had started; after the replacement none of its listeners runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"start 1", "start 2", "reached 2", "complete 2"}));
}

TEST_F(CameraTest, AFadeRunsInRealTimeAndAnotherFadeTakesOver) {
    auto* image = Engine::RectTransform::Create("Fade", nullptr).gameObject().AddComponent<Engine::Image>();
    image->color.a = 0;
    auto* fade = image->gameObject().AddComponent<FadeImg>();
    fade->image = image->SelfRef<Engine::Image>();
    Engine::Time::SetTimeScale(0);
    fade->FadeIn(0.5f);
    // 15 frames are 0.25 s, so the second fade arrives halfway through the first.
    Frames(15);
    fade->FadeOut(0.25f);
    // After these 0.5 s the first fade would also have reached its end. If it were still running,
    // it would pull the alpha back towards 1.
    Frames(30);
    EXPECT_NEAR(image->color.a, 0, 1e-4f);
    fade->FadeIn(0.25f);
    Frames(30);
    EXPECT_NEAR(image->color.a, 1, 1e-4f);
}

}  // namespace
}  // namespace BallTest
