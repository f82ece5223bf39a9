// The game's script lines: record expectations, the controlled ball's goals, the default controls, and the
// --script entry point main uses.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/script/script_controls.h"
#include "engine/script/script_driver.h"
#include "game/level_play/ball_world.h"
#include "game/script/game_script_steps.h"
#include "game/script/script_run.h"

using namespace BallTest;
using Engine::ScriptDriver;
using Engine::ScriptOutcome;
using GamePlay::GameScriptSteps;
using UserDataModel::UserDataController;

namespace {

// Steers the ball from the keyboard the way the level controller's controls will.
class KeyboardSteer : public Engine::Component {
public:
    Engine::Ref<CharacterController> ball;
    // Acts on key edges, not on held keys: the press starts the movement and the release ends it.
    // A script step that forgot to release its key would therefore leave the ball rolling.
    void Update() override {
        auto* b = ball.Get();
        if (!b) return;
        using Engine::Input;
        using Engine::Key;
        if (Input::GetKeyDown(Key::Right)) b->MoveRight(true);
        if (Input::GetKeyUp(Key::Right)) b->MoveRight(false);
        if (Input::GetKeyDown(Key::Left)) b->MoveLeft(true);
        if (Input::GetKeyUp(Key::Left)) b->MoveLeft(false);
    }
};

// Runs script text against a real record and ball. A test prepares the state, calls Start,
// advances with Frames, then reads the driver's outcome or the last captured report. Input,
// controls and the ball provider are static, so they are reset on both sides of each test.
class GameScriptTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::Input::Install(false);
        Engine::Input::ResetForTests();
        Engine::ScriptControls::Clear();
        // Must come before any parsing, since names such as jump are resolved then.
        GameScriptSteps::BindDefaultControls();
        GameScriptSteps::SetControlledBallProvider({});
        driver.SetReporter([this](const std::string& line) { reports.push_back(line); });
        // Comes last, so each test changes a record that is already loaded.
        UserDataController::LoadUserData();
    }
    void TearDown() override {
        // The driver stops first, while the provider, controls and input that its current step may
        // use are still in place. The base world goes last, in reverse of SetUp.
        driver.Stop();
        GameScriptSteps::SetControlledBallProvider({});
        Engine::ScriptControls::Clear();
        Engine::Input::ResetForTests();
        BallWorld::TearDown();
    }

    // Returns false on a parse error, after recording it, so that callers can wrap it in
    // ASSERT_TRUE and not advance frames with no script running.
    bool Start(const std::string& text) {
        Engine::Script script;
        std::string error;
        if (!GameScriptSteps::Language().Parse(text, "level.script", script, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        driver.Start(std::move(script), {.quitOnFailure = true});
        return true;
    }
    // Gives only the parser's message; the script is thrown away and the driver is never started.
    static std::string ParseError(const std::string& text) {
        Engine::Script script;
        std::string error;
        GameScriptSteps::Language().Parse(text, "level.script", script, error);
        return error;
    }
    std::string LastReport() const { return reports.empty() ? "" : reports.back(); }

    // A ball under control, steered by the arrow keys.
    Ball ControlledBallOnFloor() {
        Ball b = BallOnFloor("Blue");
        auto* steer = GameObject::Create("Controls")->AddComponent<KeyboardSteer>();
        steer->ball = b.controller->SelfRef<CharacterController>();
        GameObject* object = b.object;
        // The lambda holds a plain pointer, so the object's lifetime is passed with it: once the
        // object is gone, the provider is no longer asked.
        GameScriptSteps::SetControlledBallProvider([object] { return object; }, object->Lifetime());
        return b;
    }

    ScriptDriver driver;
    std::vector<std::string> reports;
};

// A dotted name walks into the record, and list positions count from 0: unlockSkin is ["0","3"],
// so unlockSkin.1 is "3". When the walk meets a null or a missing entry, the report names the
// place where it stopped, such as spinInfo = null, and not the full path.
TEST_F(GameScriptTest, RecordExpectationsCompareAnyField) {
    UserDataController::UpdateCoin(1200);
    UserDataController::UnlockSkin("3");
    UserDataController::SetLevelWin(4, 55);
    struct Case {
        const char* line;
        const char* report;  // empty: passes
    };
    const Case cases[] = {
        {"expect record coin == 1200", ""},
        {"expect record coin >= 1000", ""},
        {"expect record coin == 1000", "script: line 1: expected record coin == 1000, got 1200"},
        {"expect record coin < 1200", "script: line 1: expected record coin < 1200, got 1200"},
        {"expect record currentSkin == \"0\"", ""},
        {"expect record currentSkin != \"0\"", "script: line 1: expected record currentSkin != \"0\", got \"0\""},
        {"expect record rate == false", ""},
        {"expect record demoSkin == null", ""},
        {"expect record unlockSkin contains \"3\"", ""},
        {"expect record unlockSkin contains \"7\"",
         "script: line 1: expected record unlockSkin contains \"7\", got [\"0\",\"3\"]"},
        {"expect record unlockSkin.1 == \"3\"", ""},
        {"expect record lastLevel.lastCoin == 55", ""},
        {"expect record lastLevel.lastLevelWin == 5", "script: line 1: expected record lastLevel.lastLevelWin == 5, got 4"},
        {"expect record spinInfo.totalSpinCount == 0",
         "script: line 1: expected record spinInfo.totalSpinCount == 0, got spinInfo = null"},
        {"expect record unlockSkin.5 == \"3\"",
         "script: line 1: expected record unlockSkin.5 == \"3\", got unlockSkin with 2 entries and no entry 5"},
    };
    for (const auto& c : cases) {
        reports.clear();
        // A failing case asks the application to quit. That request must not carry over into the
        // next case.
        Engine::Application::ResetForTests();
        ASSERT_TRUE(Start(c.line));
        Frames(2);
        // An empty report means the case should pass, which is judged by the outcome; the last
        // report is then only shown as a hint.
        if (*c.report) {
            EXPECT_EQ(LastReport(), c.report) << c.line;
            EXPECT_EQ(driver.ExitCode(), ScriptDriver::FAILURE_EXIT_CODE) << c.line;
        } else {
            EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << c.line << " -> " << LastReport();
        }
    }
}

TEST_F(GameScriptTest, AWaitOnTheRecordPassesOnceTheGameWritesIt) {
    // The coin is written at the end of frame 5, after the script has looked at the record in that
    // frame. The wait therefore passes in frame 6, which the final report confirms.
    int handler = Engine::Application::AddPhaseHandler(Engine::FramePhase::EndOfFrame, [] {
        if (Engine::Time::frameCount() == 5) UserDataController::UpdateCoin(40);
    });
    ASSERT_TRUE(Start("wait until record coin == 40 within 10 frames\nexpect record coin == 40\n"));
    Frames(10);
    // The handler belongs to the application and would outlive this test, adding coins in later
    // ones.
    Engine::Application::RemovePhaseHandler(handler);
    EXPECT_EQ(LastReport(), "script: finished at frame 6");
}

TEST_F(GameScriptTest, BadRecordLinesSayWhatIsWrong) {
    // These are parse errors, found before any frame runs. The prefix is the name given to Parse
    // and the line number within the text.
    EXPECT_EQ(ParseError("expect record coins == 3"),
              "level.script:1: the record has no field 'coins' (fields: currentLevel, totalLife, coin, lastLevel, "
              "magnetDuration, currentSkin, demoSkin, numberSkinBought, unlockSkin, unlockProgress, tutorialStep, "
              "spinInfo, dailyRewardInfo, giftItem, rate)");
    // Words are split at spaces, so coin==3 arrives as one word and gets a hint of its own instead
    // of being reported as an unknown field.
    EXPECT_EQ(ParseError("expect record coin==3"),
              "level.script:1: write spaces around the comparison: 'coin == ...'");
    EXPECT_EQ(ParseError("expect record coin == lots"),
              "level.script:1: value 'lots' is not a number, true, false, null or a \"quoted text\"");
    EXPECT_EQ(ParseError("roll to 12"), "level.script:1: expected 'x' after 'roll to' (roll to x 12.5), not '12'");
    EXPECT_EQ(ParseError("wait until dark"),
              "level.script:1: 'dark' cannot follow 'wait until' (expected analytics, grounded, record, scene or a "
              "\"Name\")");
}

// A missing provider is a setup error that waiting cannot cure, so these steps fail in their first
// frame. A ball that exists but is not yet grounded is waited for.
TEST_F(GameScriptTest, BallStepsWithoutALevelControllerFailAtOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait until grounded",
         "script: line 1: expected the controlled ball grounded, got no level controller reporting a controlled ball"},
        {"roll to x 12.5",
         "script: line 1: expected the controlled ball to pass x 12.5, got no level controller reporting a controlled "
         "ball"},
    };
    for (const auto& [line, report] : cases) {
        reports.clear();
        Engine::Application::ResetForTests();
        ASSERT_TRUE(Start(line));
        Frames(2);
        EXPECT_EQ(LastReport(), report);
        EXPECT_EQ(Engine::Time::frameCount(), 1);  // no waiting for a time limit
    }
}

TEST_F(GameScriptTest, WaitsUntilTheControlledBallIsGrounded) {
    ControlledBallOnFloor();
    ASSERT_TRUE(Start("wait until grounded within 1s\n"));
    Frames(30);
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << LastReport();
}

TEST_F(GameScriptTest, ABallInTheAirIsNotGrounded) {
    Ball b = MakeBall("Red", {0, 5});  // nothing below it
    GameObject* object = b.object;
    // No lifetime is given because the ball stays for the whole test; TearDown removes the
    // provider before the world that holds the ball.
    GameScriptSteps::SetControlledBallProvider([object] { return object; });
    ASSERT_TRUE(Start("wait until grounded within 10 frames\n"));
    Frames(20);
    EXPECT_EQ(LastReport(), "script: line 1: expected the controlled ball grounded within 10 frames, got it in the air");
}

// The direction follows from where the ball is: towards 3 it holds Right, then from beyond 3 back
// to 1 it holds Left. Passing x thus means reaching it from either side.
TEST_F(GameScriptTest, RollHoldsTheDirectionUntilTheBallPassesX) {
    Ball b = ControlledBallOnFloor();
    ASSERT_TRUE(Start("roll to x 3 within 5s\nwait 1 frame\nroll to x 1 within 5s\n"));
    bool passedThree = false;
    // The frame limit keeps a stuck script from looping forever; normally IsRunning ends the loop
    // much earlier.
    for (int i = 0; i < 600 && driver.IsRunning(); ++i) {
        Frames(1);
        // Remembered once true, because the ball is back below 3 by the end.
        passedThree = passedThree || b.position().x >= 3;
        // Right is let go once the ball is past 3; Left takes over for the way back.
        if (driver.currentLine() == 3) {
            EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::Right));
        }
    }
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << LastReport();
    EXPECT_TRUE(passedThree);
    // The step ends when the ball has passed 1, not when it rests there, so the check is an upper
    // bound with some room.
    EXPECT_LE(b.position().x, 1.5f);
    // One more frame lets the release of the last held key reach Input.
    Frames(1);
    EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::Left));
    EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::Right));
}

TEST_F(GameScriptTest, ARollThatTimesOutLetsGoAndSaysWhereTheBallGot) {
    Ball b = ControlledBallOnFloor();
    ASSERT_TRUE(Start("roll to x 100 within 0.5s\n"));
    Frames(40);
    ASSERT_EQ(driver.outcome(), ScriptOutcome::Failed);
    // Only the start is compared, since the final x comes from the physics and is not worth fixing
    // to a digit.
    EXPECT_EQ(LastReport().rfind("script: line 1: expected the controlled ball to pass x 100 within 0.5s, got x ", 0),
              0u)
        << LastReport();
    // Shows that the key really was held before the timeout; a ball that never moved would give
    // the same report prefix.
    EXPECT_GT(b.position().x, 0.5f);
    EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::Right));
}

TEST_F(GameScriptTest, ALevelControllerGoneWithItsSceneIsNotAsked) {
    // Stands in for a level controller. The reset below ends its life only if the provider watches
    // the owner without sharing ownership, so a stored shared_ptr would fail this test.
    auto owner = std::make_shared<int>(0);
    int asked = 0;
    GameScriptSteps::SetControlledBallProvider([&asked]() -> GameObject* { ++asked; return nullptr; }, owner);
    EXPECT_TRUE(GameScriptSteps::HasControlledBallProvider());
    owner.reset();
    EXPECT_FALSE(GameScriptSteps::HasControlledBallProvider());
    std::string problem;
    EXPECT_EQ(GameScriptSteps::ControlledBall(problem), nullptr);
    // The owner is checked before the callback is called. In a game the callback could otherwise
    // reach into a scene that has been destroyed.
    EXPECT_EQ(asked, 0);
}

TEST_F(GameScriptTest, TheDefaultControlsArePressedByName) {
    std::vector<std::string> keys;
    // Only presses are listened to, so each tap adds one entry and its release adds none.
    Engine::Input::keyDown().AddListener([&keys](Engine::Key k) { keys.emplace_back(Engine::KeyName(k)); });
    ASSERT_TRUE(Start("tap left\ntap right\ntap jump\ntap switch\ntap pause\n"));
    Frames(12);
    EXPECT_EQ(keys, (std::vector<std::string>{"Left", "Right", "Space", "Tab", "Escape"}));
}

// ---- The entry points main calls ----

class ScriptRunTest : public GameScriptTest {
protected:
    void SetUp() override {
        GameScriptTest::SetUp();
        // The run's driver lives as long as the process: each case starts from one with no verdict left by
        // an earlier case (an empty script passes at once).
        GamePlay::ScriptRun::driver().Start(Engine::Script{});
        ASSERT_EQ(GamePlay::ScriptRun::Finish(), 0);
    }
    void TearDown() override {
        // The driver is shared by the process, so it is finished before the base class clears the
        // input, controls and provider it works with.
        GamePlay::ScriptRun::Finish();
        GameScriptTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }
    TestSupport::TempDir dir;
};

// The failure appears in two places: Finish returns the exit code for main, while failure() holds
// the message without the "script: " that reports begin with. The application is asked to quit
// even with default options.
TEST_F(ScriptRunTest, AFailingScriptGivesTheFailureExitCode) {
    std::string error;
    ASSERT_TRUE(GamePlay::ScriptRun::StartScript(Write("a.script", "wait 2 frames\nexpect record coin == 5\n"), {}, error))
        << error;
    Frames(10);
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(GamePlay::ScriptRun::Finish(), ScriptDriver::FAILURE_EXIT_CODE);
    EXPECT_EQ(GamePlay::ScriptRun::driver().failure(), "line 2: expected record coin == 5, got 0");
}

TEST_F(ScriptRunTest, APassingScriptGivesZeroAndCanEndTheRun) {
    std::string error;
    // Passing does not by itself promise an end to the run; quitWhenFinished asks for it, and the
    // exit code stays 0.
    ASSERT_TRUE(GamePlay::ScriptRun::StartScript(Write("a.script", "expect record coin == 0\n"),
                                                 {.quitWhenFinished = true}, error));
    Frames(10);
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(Engine::Application::ExitCode(), 0);
    EXPECT_EQ(GamePlay::ScriptRun::Finish(), 0);
}

TEST_F(ScriptRunTest, AScriptThatCannotBeReadStartsNothing) {
    std::string error;
    std::string path = Write("bad.script", "press Left\n\ntap Jmp\n");
    EXPECT_FALSE(GamePlay::ScriptRun::StartScript(path, {}, error));
    EXPECT_EQ(error.rfind(path + ":3: unknown key or control 'Jmp'", 0), 0u) << error;
    EXPECT_FALSE(GamePlay::ScriptRun::IsScriptRunning());
    // Finish also gives 0 when nothing was started, so a caller has to notice a bad script from
    // the false result and the error text.
    EXPECT_EQ(GamePlay::ScriptRun::Finish(), 0);
}

TEST_F(ScriptRunTest, ARecordingCannotGoWhereNothingCanBeWritten) {
    std::string error;
    // The folders in this path do not exist and are not created. The refusal comes at the start,
    // before a player has spent time on moves that could not be kept.
    EXPECT_FALSE(GamePlay::ScriptRun::StartRecording((dir.path() / "no/such/dir/moves.script").string(), error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
