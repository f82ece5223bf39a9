// A bridge a plate raises off screen shows itself: the first press of level 15's plate takes the camera to
// the bridge, with the level held still, and shows it rising; play goes on where it stopped; the next press
// just raises it.
#include <gtest/gtest.h>

#include <string>

#include "content_run_fixture.h"
#include "engine/app/application.h"
#include "engine/camera/camera_cinematics.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/script/script_ui.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "support/temp_dir.h"

namespace {

// Plays a scripted run of the level under the content fixture and watches the game from a handler
// at the end of each frame, since the script alone cannot see what the camera is doing.
class PlatformCinematicTest : public TestSupport::ContentRunTest {};

TEST_F(PlatformCinematicTest, TheFirstPressShowsTheBridgeRisingWithTheLevelHeldAndPlayResumesWhereItWas) {
    // Red onto the plate, off it, and on again.
    const std::string script =
        "wait for scene \"Level 15\" within 5s\n"
        "wait until grounded within 3s\n"
        "tap switch\nwait 0.5s\n"
        "roll to x -10.9 within 4s\n"
        "wait 6s\n"
        "roll to x -8.0 within 4s\n"
        "wait until grounded within 3s\n"
        "wait 2s\n"
        "roll to x -10.9 within 4s\n"
        "wait 3s\n";
    // The handler adds to these counts on each frame it samples, and the checks after the run
    // compare them with each other. wasPlaying and lastBridgeY carry the state of the previous
    // sample.
    int plays = 0, framesPlaying = 0, framesHeld = 0, framesRisingInView = 0, framesRising = 0;
    bool wasPlaying = false;
    float lastBridgeY = 0;
    Engine::Vec2 redAtStart, blueAtStart, redAtEnd, blueAtEnd;
    // The lambda holds the locals above by reference, so it has to be removed before they go out
    // of scope.
    const int handler = Engine::Application::AddPhaseHandler(Engine::FramePhase::EndOfFrame, [&] {
        auto* controller = GamePlay::GamePlayController::Instance();
        const auto bridges = Engine::ScriptUi::Find("Bridge/Body");
        const Engine::Camera* camera = Engine::Camera::main();
        // Frames in which the level is not up yet are skipped whole, so they add nothing to the
        // counts.
        if (!controller || bridges.empty() || !camera || !controller->red || !controller->blue) return;
        auto* cinematics = camera->gameObject().GetComponent<Engine::CameraCinematics>();
        const bool playing = cinematics && cinematics->isPlaying();
        const Engine::Vec2 red = controller->red->transform().position().xy();
        const Engine::Vec2 blue = controller->blue->transform().position().xy();
        // A change from not playing to playing counts one cinematic, however many frames it lasts.
        // Positions are taken on its first frame and on the first frame after it.
        if (playing && !wasPlaying) {
            ++plays;
            redAtStart = red;
            blueAtStart = blue;
        }
        if (!playing && wasPlaying) {
            redAtEnd = red;
            blueAtEnd = blue;
        }
        wasPlaying = playing;
        const Engine::Vec2 bridge = bridges.front()->transform().position().xy();
        // Rising means higher than in the last sample by more than a rounding error. The first
        // sample is compared with 0, so it may count as one rising frame.
        const bool rising = bridge.y > lastBridgeY + 1e-4f;
        if (rising) ++framesRising;
        if (playing) {
            ++framesPlaying;
            if (controller->gameState() == GamePlay::GameState::Pause) ++framesHeld;
            const Engine::Rect view = camera->ViewRect();
            if (rising && bridge.x > view.x && bridge.x < view.x + view.width && bridge.y > view.y) ++framesRisingInView;
        }
        lastBridgeY = bridge.y;
    });
    TestSupport::TempDir dir;
    // The script's waits and limits add up to 34.5 s at the longest, well inside 3600 frames,
    // which is a minute at 60 frames a second.
    const std::string failure = PlayScript(dir.Write("plate.script", script), "Level 15", 60 * 60);
    Engine::Application::RemovePhaseHandler(handler);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(plays, 1) << "the cinematic plays on the first press only";
    EXPECT_GT(framesPlaying, 0);
    // Equal counts mean that the state was Pause in each frame the cinematic played. The check
    // before this one keeps 0 == 0 from passing.
    EXPECT_EQ(framesHeld, framesPlaying) << "the level is held still while the camera is away";
    EXPECT_GT(framesRisingInView, 20) << "the camera is at the bridge while it rises";
    // If 30 rising frames were in view, at least 51 are needed in total.
    EXPECT_GT(framesRising, framesRisingInView + 20) << "the second press raises it again, without the camera";
    EXPECT_NEAR((redAtEnd - redAtStart).Length(), 0, 1e-3f) << "play resumes where it was";
    EXPECT_NEAR((blueAtEnd - blueAtStart).Length(), 0, 1e-3f);
    auto* controller = GamePlay::GamePlayController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameState(), GamePlay::GameState::Playing) << "play goes on after the cinematic";
}

}  // namespace
