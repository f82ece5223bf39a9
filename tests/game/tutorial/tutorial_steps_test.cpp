// The tutorials' step rules: which lesson shows at which step, that a finished lesson counts its step once
// and does not show again, and, in the real menu and first level, that a double press or a restart in the
// middle of a lesson neither skips nor double-counts a step.
#include <gtest/gtest.h>

#include <fstream>

#include "content/content_run_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/on_screen_stick.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/tutorial/tutorial_progress.h"

namespace {

using Tutorial::Lesson;
using Tutorial::LessonRun;
using UserDataModel::UserDataController;

class TutorialStepsTest : public TestSupport::ContentRunTest {
protected:
    static void SetStep(int32_t step) {
        while (UserDataController::GetTutorialStep() < step) UserDataController::SetFinishStep();
    }
    // Plays script lines from `first`; "" when every line held.
    std::string Play(const std::string& lines, const std::string& first, int64_t maxFrames = 60 * 60) {
        const auto file = _scripts.path() / ("run" + std::to_string(_count++) + ".script");
        std::ofstream(file) << lines;
        return PlayScript(file, first, maxFrames);
    }
    static std::string Solution(int level) {
        return (Engine::Paths::ContentRoot() / "levels" / "solutions" / ("level_" + std::to_string(level) + ".script"))
            .string();
    }

private:
    TestSupport::TempDir _scripts;
    int _count = 0;
};

struct StepCase {
    Lesson lesson;
    const char* name;
    int32_t step;
    bool shows;
};

TEST_F(TutorialStepsTest, EachLessonShowsOnlyAtItsStep) {
    const StepCase cases[] = {
        {Lesson::Menu, "menu", 0, true},     {Lesson::Menu, "menu", 1, false},
        {Lesson::Level1, "level 1", 0, false}, {Lesson::Level1, "level 1", 1, true},
        {Lesson::Level1, "level 1", 2, false}, {Lesson::Level4, "level 4", 0, true},
        {Lesson::Level4, "level 4", 2, true},  {Lesson::Level4, "level 4", 7, true},
        {Lesson::Level7, "level 7", 2, false}, {Lesson::Level7, "level 7", 3, true},
        {Lesson::Level7, "level 7", 4, false},  // the look-around lesson ran twice
    };
    for (const StepCase& c : cases) {
        UserDataController::UnloadUserData();
        Engine::Storage::Main().Remove(UserDataController::STORE_KEY);
        SetStep(c.step);
        EXPECT_EQ(Tutorial::RunsAt(c.lesson, c.step), c.shows) << c.name << " at step " << c.step;
        EXPECT_EQ(LessonRun(c.lesson).shown(), c.shows) << c.name << " at step " << c.step;
    }
}

struct FinishCase {
    Lesson lesson;
    const char* name;
    int32_t step;
    bool showsAgain;  // after it has been finished once
};

TEST_F(TutorialStepsTest, AFinishedLessonCountsOnceAndDoesNotShowAgain) {
    const FinishCase cases[] = {
        {Lesson::Menu, "menu", 0, false},
        {Lesson::Level1, "level 1", 1, false},
        {Lesson::Level4, "level 4", 2, true},  // it runs whenever the level carries it
        {Lesson::Level7, "level 7", 3, false},
    };
    for (const FinishCase& c : cases) {
        UserDataController::UnloadUserData();
        Engine::Storage::Main().Remove(UserDataController::STORE_KEY);
        SetStep(c.step);
        LessonRun run(c.lesson);
        ASSERT_TRUE(run.shown()) << c.name;
        EXPECT_TRUE(run.Finish()) << c.name;
        EXPECT_FALSE(run.Finish()) << c.name << ": a second 'done' (a gate opening twice) counts nothing";
        EXPECT_EQ(UserDataController::GetTutorialStep(), c.step + 1) << c.name;
        UserDataController::UnloadUserData();  // the next visit reads the saved record
        EXPECT_EQ(LessonRun(c.lesson).shown(), c.showsAgain) << c.name;
    }
}

TEST_F(TutorialStepsTest, TwoShowingsOfOneStepCountItOnce) {
    // The scene of a restarted level and its successor both showed the lesson at step 1: only the first
    // one that finishes counts.
    SetStep(1);
    LessonRun before(Lesson::Level1);
    LessonRun after(Lesson::Level1);
    EXPECT_TRUE(after.Finish());
    EXPECT_FALSE(before.Finish());
    EXPECT_EQ(UserDataController::GetTutorialStep(), 2);
}

TEST_F(TutorialStepsTest, PressingTheMenuCopyTwiceBeforeTheLevelLoadsCountsOneStep) {
    EXPECT_EQ(Play("wait for scene \"Menu\"\n"
                   "expect \"StartHint\" active\n"
                   "tap \"StartButton\"\n"
                   "wait 1 frame\n"
                   "tap \"StartButton\"\n"
                   "wait for scene \"Level 1\" within 5s\n"
                   "expect \"MoveHint\" active\n",
                   "Menu"),
              "");
    EXPECT_EQ(UserDataController::GetTutorialStep(), 1);
}

TEST_F(TutorialStepsTest, TheMenuLessonIsGoneOnceTheStepHasMovedOn) {
    SetStep(1);
    EXPECT_EQ(Play("wait for scene \"Menu\"\n"
                   "expect \"StartHint\" inactive\n"
                   "tap \"StartButton\"\n"
                   "wait for scene \"Level 1\" within 5s\n"
                   "expect record tutorialStep == 1\n",
                   "Menu"),
              "");
}

TEST_F(TutorialStepsTest, ARestartMidLessonShowsItAgainAndTheWinCountsItOnce) {
    SetStep(1);
    EXPECT_EQ(Play("wait for scene \"Level 1\"\n"
                   "wait until grounded within 3s\n"
                   "expect \"MoveHint\" active\n"
                   "roll to x 1.9 within 4s\n"
                   "tap pause\n"
                   "wait until \"PausePopup\" active within 2s\n"
                   "wait 1s\n"
                   "tap \"RestartButton\"\n"
                   "wait for analytics \"Lv_1_L\" within 5s\n"
                   "wait 2 frames\n"
                   "expect scene \"Level 1\"\n"
                   "expect record tutorialStep == 1\n"
                   "expect \"MoveHint\" active\n"
                   "play \"" + Solution(1) + "\"\n"
                   "wait for scene \"Level 2\" within 10s\n",
                   "Level 1", 60 * 120),
              "");
    EXPECT_EQ(UserDataController::GetTutorialStep(), 2);
}

TEST_F(TutorialStepsTest, TheCopiesOfTheArrowsRollTheBallTheirWay) {
    // Each touch is tried in a game of its own, from the same start.
    auto ballXAfter = [this](const std::string& touch) {
        StartAfresh();
        SetStep(1);
        EXPECT_EQ(Play("wait for scene \"Level 1\"\n"
                       "wait until grounded within 3s\n"
                       "expect \"MoveHint\" active\n" + touch,
                       "Level 1"),
                  "");
        auto* level = GamePlay::GamePlayController::Instance();
        // The real arrows are hidden under the lesson: what the script touches is the copy.
        EXPECT_FALSE(level->moveRight->activeSelf());
        EXPECT_FALSE(level->moveLeft->activeSelf());
        return level->controlCharacter->transform().position().x;
    };
    const float still = ballXAfter("");
    EXPECT_GT(ballXAfter("hold \"RightButton\" for 0.5s\n"), still + 0.3f);
    EXPECT_LT(ballXAfter("hold \"LeftButton\" for 0.5s\n"), still - 0.3f);
    EXPECT_EQ(UserDataController::GetTutorialStep(), 1);
}

TEST_F(TutorialStepsTest, LettingGoOfTheLookStickCopyEndsTheLookAroundLessonAndCountsIt) {
    SetStep(2);
    EXPECT_EQ(Play("wait for scene \"Level 4\"\n"
                   "wait 2 frames\n"
                   "expect \"LookHint\" active\n"
                   "press \"LookStick\"\n"
                   "wait 0.3s\n"
                   "expect record tutorialStep == 2\n"
                   "release \"LookStick\"\n"
                   "wait 1 frame\n"
                   "expect \"LookHint\" inactive\n"
                   "expect record tutorialStep == 3\n",
                   "Level 4"),
              "");
    // The level's own stick is back for the rest of the run.
    EXPECT_TRUE(GamePlay::GamePlayController::Instance()->cameraStick->gameObject().activeSelf());
}

TEST_F(TutorialStepsTest, TheSwitchKeyEndsTheSwitchLessonAsTheCopyWould) {
    SetStep(3);
    EXPECT_EQ(Play("wait for scene \"Level 7\"\n"
                   "wait until \"SwitchHint\" active within 2s\n"
                   "expect \"SwitchButton\" active\n"  // the copy; the real one is hidden under the shade
                   "tap switch\n"
                   "wait 1 frame\n"
                   "expect \"SwitchHint\" inactive\n"
                   "expect record tutorialStep == 4\n",
                   "Level 7"),
              "");
    auto* level = GamePlay::GamePlayController::Instance();
    EXPECT_EQ(level->controlCharacter.Get(), level->red.Get()) << "the key switched the ball once";
    EXPECT_TRUE(level->changeTarget->activeSelf());
}

}  // namespace
