// Cause and effect a player can see: the first press of level 2's plate takes the camera to the barrier it
// lowers, with the level paused, and shows the barrier sinking; later presses just lower it.
#include <gtest/gtest.h>

#include <string>

#include "content_run_fixture.h"
#include "engine/app/application.h"
#include "engine/camera/camera_cinematics.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/script/script_ui.h"
#include "game/level_play/game_play_controller.h"
#include "support/temp_dir.h"

namespace {

using LevelCinematicTest = TestSupport::ContentRunTest;

TEST_F(LevelCinematicTest, TheFirstPressOfLevelTwosPlateShowsTheBarrierSinkingWithTheLevelPausedAndOnlyOnce) {
    // Red onto the plate, off it, and on again.
    const std::string script =
        "wait for scene \"Level 2\" within 5s\n"
        "wait until grounded within 3s\n"
        "tap switch\nwait 0.5s\n"
        "roll to x -12.0 within 8s\n"
        "wait 4s\n"
        "roll to x -8.0 within 4s\n"
        "wait until grounded within 3s\n"
        "roll to x -12.0 within 4s\n"
        "wait 3s\n";
    int plays = 0;
    int framesPlaying = 0;
    int framesPausedWhilePlaying = 0;
    int framesShowingTheBarrierSinking = 0;
    bool wasPlaying = false;
    float lastBarrierY = 0;
    const int handler = Engine::Application::AddPhaseHandler(Engine::FramePhase::EndOfFrame, [&] {
        auto* controller = GamePlay::GamePlayController::Instance();
        const auto blocks = Engine::ScriptUi::Find("Barrier/Block");
        const Engine::Camera* camera = Engine::Camera::main();
        if (!controller || blocks.empty() || !camera) return;
        auto* cinematics = camera->gameObject().GetComponent<Engine::CameraCinematics>();
        const bool playing = cinematics && cinematics->isPlaying();
        if (playing && !wasPlaying) ++plays;
        wasPlaying = playing;
        const float y = blocks.front()->transform().position().y;
        if (playing) {
            ++framesPlaying;
            if (controller->gameState() == GamePlay::GameState::Pause) ++framesPausedWhilePlaying;
            const Engine::Rect view = camera->ViewRect();
            const float x = blocks.front()->transform().position().x;
            if (y < lastBarrierY - 1e-4f && x > view.x && x < view.x + view.width) ++framesShowingTheBarrierSinking;
        }
        lastBarrierY = y;
    });
    TestSupport::TempDir dir;
    const std::string failure = PlayScript(dir.Write("plate.script", script), "Level 2", 60 * 60);
    Engine::Application::RemovePhaseHandler(handler);
    ASSERT_EQ(failure, "");

    EXPECT_EQ(plays, 1) << "the cinematic plays on the first press only";
    EXPECT_GT(framesPlaying, 0);
    EXPECT_EQ(framesPausedWhilePlaying, framesPlaying) << "the level waits while the camera is away";
    EXPECT_GT(framesShowingTheBarrierSinking, 5) << "the camera is at the barrier while it sinks";
    auto* controller = GamePlay::GamePlayController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameState(), GamePlay::GameState::Playing) << "play goes on after the cinematic";
}

}  // namespace
