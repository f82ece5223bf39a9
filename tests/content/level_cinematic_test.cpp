// Cause and effect a player can see: the first press of level 2's plate, and of level 1's plate on Blue's
// way home, take the camera to the barrier they lower, with the level paused, and show it sinking; later
// presses of the plate just lower it.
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

// What the camera did while a script played: how often the level cinematic began, how many frames it
// played, how many of them the level stood paused, and on how many the barrier sank inside the view.
struct CinematicWatch {
    int plays = 0;
    int framesPlaying = 0;
    int framesPausedWhilePlaying = 0;
    int framesShowingTheBarrierSinking = 0;
};

class LevelCinematicTest : public TestSupport::ContentRunTest {
protected:
    // Plays script in scene, watching the barrier block found by its path.
    CinematicWatch Watch(const std::string& scene, const std::string& barrierBlock, const std::string& script) {
        CinematicWatch seen;
        bool wasPlaying = false;
        float lastBarrierY = 0;
        const int handler = Engine::Application::AddPhaseHandler(Engine::FramePhase::EndOfFrame, [&] {
            auto* controller = GamePlay::GamePlayController::Instance();
            const auto blocks = Engine::ScriptUi::Find(barrierBlock);
            const Engine::Camera* camera = Engine::Camera::main();
            if (!controller || blocks.empty() || !camera) return;
            auto* cinematics = camera->gameObject().GetComponent<Engine::CameraCinematics>();
            const bool playing = cinematics && cinematics->isPlaying();
            if (playing && !wasPlaying) ++seen.plays;
            wasPlaying = playing;
            const float y = blocks.front()->transform().position().y;
            if (playing) {
                ++seen.framesPlaying;
                if (controller->gameState() == GamePlay::GameState::Pause) ++seen.framesPausedWhilePlaying;
                const Engine::Rect view = camera->ViewRect();
                const float x = blocks.front()->transform().position().x;
                if (y < lastBarrierY - 1e-4f && x > view.x && x < view.x + view.width) ++seen.framesShowingTheBarrierSinking;
            }
            lastBarrierY = y;
        });
        TestSupport::TempDir dir;
        const std::string failure = PlayScript(dir.Write("switch.script", script), scene, 60 * 60);
        Engine::Application::RemovePhaseHandler(handler);
        EXPECT_EQ(failure, "");
        return seen;
    }

    void ExpectPlayGoesOn() {
        auto* controller = GamePlay::GamePlayController::Instance();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->gameState(), GamePlay::GameState::Playing) << "play goes on after the cinematic";
    }
};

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
    const CinematicWatch seen = Watch("Level 2", "Barrier/Block", script);
    EXPECT_EQ(seen.plays, 1) << "the cinematic plays on the first press only";
    EXPECT_GT(seen.framesPlaying, 0);
    EXPECT_EQ(seen.framesPausedWhilePlaying, seen.framesPlaying) << "the level waits while the camera is away";
    EXPECT_GT(seen.framesShowingTheBarrierSinking, 5) << "the camera is at the barrier while it sinks";
    ExpectPlayGoesOn();
}

TEST_F(LevelCinematicTest, BluePressingLevelOnesPlateShowsRedsGatehouseOpeningWithTheLevelPaused) {
    // Blue up the step and over its plate into its gate.
    const std::string script =
        "wait for scene \"Level 1\" within 5s\n"
        "wait until grounded within 3s\n"
        "roll to x 1.9 within 4s\nwait 1 frame\npress right\ntap jump\nwait 0.3s\n"
        "wait until grounded within 3s\nrelease right\n"
        "roll to x 11.8 within 8s\n"
        "wait 4s\n";
    const CinematicWatch seen = Watch("Level 1", "Red Gatehouse Barrier/Block", script);
    EXPECT_EQ(seen.plays, 1);
    EXPECT_EQ(seen.framesPausedWhilePlaying, seen.framesPlaying) << "the level waits while the camera is away";
    EXPECT_GT(seen.framesShowingTheBarrierSinking, 5) << "the camera is at the barrier while it sinks";
    ExpectPlayGoesOn();
}

}  // namespace
