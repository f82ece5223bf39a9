// Expectations and goals: scenes, objects and analytics pass quietly, and a failure reports
// "script: line N: expected …, got …", ends the run with the failure exit code and lets go of held input.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "script_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// Drives whole scripts against two registered scenes, starting each test in "Menu", and reads the
// result from the report lines and driver the base fixture keeps. "Level 1" is registered but not
// loaded, so a script expecting it fails unless the test itself loads it.
class ScriptChecksTest : public ScriptTestSupport::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        for (const char* name : {"Menu", "Level 1"}) {
            SceneManager::RegisterBuilder(name, [](Scene& scene) { GameObject::CreateIn(scene, "Camera"); });
        }
        // The builders have to be registered before this load. A fatal failure here makes gtest
        // skip the test body, so no check runs without its menu.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    }
    void TearDown() override {
        // The base goes first: it stops the driver and takes down the engine while the builders
        // are still registered.
        ScriptTest::TearDown();
        for (const char* name : {"Menu", "Level 1"}) SceneManager::UnregisterBuilder(name);
    }

    // Runs a script to its end (or 120 frames) and returns its last report.
    std::string Verdict(const std::string& text) {
        // A text that doesn't parse already fails the test inside Start, so its result isn't
        // needed here.
        Start(text, {.quitOnFailure = true});
        Frames(120);
        return LastReport();
    }

    // The analytics log goes to a fresh file; `earlier` stands for a previous run's lines.
    std::filesystem::path UseAnalyticsLog(const std::string& earlier = "") {
        // The earlier lines are put in the file before the log gets its path, so they precede
        // whatever this run logs.
        auto path = dir.Write("analytics.jsonl", earlier);
        Analytics::Set(std::make_shared<JsonLinesAnalytics>(path));
        return path;
    }

    // As a member, the folder outlives the base TearDown, which takes the analytics log out of use
    // before the folder object is destroyed.
    TestSupport::TempDir dir;
};

TEST_F(ScriptChecksTest, PassingChecksLetTheScriptFinish) {
    GameObject* popup = GameObject::Create("WinPopup");
    popup->SetActive(false);
    // The game moves on by itself: a popup at frame 10, the level at frame 20.
    int handler = Application::AddPhaseHandler(FramePhase::EndOfFrame, [popup] {
        // The raw pointer is used on frame 10 only. The popup goes with the menu once "Level 1"
        // loads, so using it on later frames would reach a destroyed object.
        if (Time::frameCount() == 10) popup->SetActive(true);
        // LoadScene only asks for the change: requested in frame 20, the level is seen by the
        // script in frame 22.
        if (Time::frameCount() == 20) SceneManager::LoadScene("Level 1");
    });
    Start("expect scene \"Menu\"\n"
          "expect \"WinPopup\" inactive\n"
          "wait until \"WinPopup\" active within 1s\n"
          "expect \"WinPopup\" active\n"
          "wait for scene \"Level 1\" within 30 frames\n"
          "expect scene \"Level 1\"\n"
          "expect \"WinPopup\" inactive\n");  // gone with the menu
    Frames(30);
    // The handler belongs to the application, not the fixture, so it has to be removed by hand
    // before popup's address can be met by another test's frame 10.
    Application::RemovePhaseHandler(handler);
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << LastReport();
    // Loaded at the end of frame 21, seen at the start of frame 22.
    EXPECT_EQ(LastReport(), "script: finished at frame 22");
    EXPECT_EQ(driver.ExitCode(), 0);
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ScriptChecksTest, AFailedExpectationEndsTheRunWithItsLine) {
    EXPECT_EQ(Verdict("# in the menu\nwait 2 frames\nexpect scene \"Level 1\"\nquit\n"),
              "script: line 3: expected scene \"Level 1\", got \"Menu\"");
    EXPECT_EQ(driver.failedLine(), 3);
    EXPECT_EQ(driver.ExitCode(), ScriptDriver::FAILURE_EXIT_CODE);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), ScriptDriver::FAILURE_EXIT_CODE);
    // Started at frame 1, the 2-frame wait leads to the check in frame 3, and the quit request
    // keeps the rest of the 120 frames from running.
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(ScriptChecksTest, FailuresSayWhatWasFound) {
    GameObject::Create("Shop")->SetActive(false);
    // The second script gives its goal no "within", so the limit comes from "set timeout" and is
    // reported in the same words, 20 frames.
    const std::pair<const char*, const char*> cases[] = {
        {"wait for scene \"Level 1\" within 0.5s", "script: line 1: expected scene \"Level 1\" within 0.5s, got \"Menu\""},
        {"set timeout 20 frames\nwait until \"Shop\" active",
         "script: line 2: expected \"Shop\" active within 20 frames, got it inactive"},
        {"expect \"Shop\" active", "script: line 1: expected \"Shop\" active, got it inactive"},
        {"expect \"Store\" active", "script: line 1: expected \"Store\" active, got no object by that name"},
        {"expect \"Camera\" inactive", "script: line 1: expected \"Camera\" inactive, got it active"},
        {"expect analytics \"Lv_1_W\"", "script: line 1: expected analytics event \"Lv_1_W\", got no analytics log "
                                        "(the run writes none)"},
        // What the script wrote is never sent raw to the terminal.
        {"expect \"\x1b[2J\xff\" active",
         "script: line 1: expected \"\\x1B[2J\\xFF\" active, got no object by that name"},
    };
    for (const auto& [script, report] : cases) {
        // Clears the quit request and exit code left by the case before, which would otherwise end
        // the next run early or satisfy its exit code check.
        Application::ResetForTests();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
        GameObject::Create("Shop")->SetActive(false);
        // Without this, a case that reported nothing would be judged by the previous case's line.
        reports.clear();
        EXPECT_EQ(Verdict(script), report) << script;
        EXPECT_EQ(Application::ExitCode(), ScriptDriver::FAILURE_EXIT_CODE) << script;
    }
}

TEST_F(ScriptChecksTest, AGoalThatTimesOutFailsOnTheFrameItsTimeRunsOut) {
    Start("wait for scene \"Level 1\" within 0.5s\n", {.quitOnFailure = true});
    Frames(120);
    // Started at frame 1 (1/60 s), out of time half a second later.
    EXPECT_EQ(Time::frameCount(), 31);
}

TEST_F(ScriptChecksTest, AFailureLetsGoOfHeldKeysAndFingers) {
    GameObject* root = GameObject::Create("HUD");
    root->AddComponent<Canvas>();
    RectTransform& button = RectTransform::Create("RightButton", root);
    button.gameObject().AddComponent<Image>();
    // Unquoted Right is a key, while the quoted name is a UI object pressed by touch. Neither is
    // released by the script, so only the failure can let go of them.
    Start("press Right\npress \"RightButton\"\nwait 3 frames\nexpect scene \"Level 1\"\n");
    Frames(2);
    EXPECT_TRUE(Input::GetKey(Key::Right));
    EXPECT_EQ(Input::touchCount(), 1);
    // Quitting on failure is off here, so frames go on after the failed check and the released
    // state can be seen.
    Frames(4);
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Failed);
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptChecksTest, ARunEndingWithChecksLeftFails) {
    Start("wait 2 frames\nwait for scene \"Level 1\" within 100s\nexpect scene \"Level 1\"\n");
    Frames(50);
    EXPECT_EQ(driver.EndOfRun(), ScriptDriver::FAILURE_EXIT_CODE);
    EXPECT_EQ(LastReport(), "script: line 2: expected the script to finish, got the run ending at frame 50 on "
                            "'wait for scene \"Level 1\" within 100s'");
    // Asking again changes nothing.
    EXPECT_EQ(driver.EndOfRun(), ScriptDriver::FAILURE_EXIT_CODE);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScriptChecksTest, AnalyticsChecksReadOnlyThisRunsLines) {
    // Added once for all cases: it stays in place through each reset in the loop and logs again as
    // every case reaches frames 2 and 5.
    int handler = Application::AddPhaseHandler(FramePhase::EndOfFrame, [] {
        if (Time::frameCount() == 2) {
            Analytics::LogEvent("Lv_1_S", {});
            Analytics::LogEvent("Lv", {{"State", std::string("Lv_1_start")}});
            Analytics::SetUserProperty("MaxLevel", "3");
        }
        // The two batches sit either side of the checks: "wait 3 frames" checks in frame 4 and
        // sees only the first, "wait 6 frames" checks in frame 7 and sees both.
        if (Time::frameCount() == 5) {
            Analytics::LogEvent("Lv_1_W", {});
            Analytics::LogEvent("Lv", {{"State", std::string("Lv_1_win")}, {"Coins", std::int64_t(40)}});
            Analytics::SetUserProperty("MaxLevel", "4");
        }
    });
    struct Case {
        const char* script;
        const char* report;  // empty: passes
    };
    const Case cases[] = {
        {"wait 3 frames\nexpect analytics \"Lv_1_S\"", ""},
        // The line from before the script started does not count.
        {"wait 3 frames\nexpect analytics \"Lv_1_W\"",
         "script: line 2: expected analytics event \"Lv_1_W\", got none (this run logged Lv_1_S, Lv)"},
        {"wait for analytics \"Lv_1_W\" within 10 frames\nexpect analytics \"Lv\" with State == \"Lv_1_win\"", ""},
        {"wait 3 frames\nexpect analytics \"Lv\" with State == \"Lv_1_win\"",
         "script: line 2: expected analytics event \"Lv\" with State == \"Lv_1_win\", got \"Lv\" logged with "
         "State \"Lv_1_start\""},
        {"wait 6 frames\nexpect analytics \"Lv\" with Coins >= 40", ""},
        {"wait 3 frames\nexpect analytics user_property MaxLevel == \"4\"",
         "script: line 2: expected analytics user_property MaxLevel == \"4\", got \"3\""},
        {"wait 6 frames\nexpect analytics user_property MaxLevel == \"4\"\nexpect analytics user_property MaxLevel > 3",
         ""},
        {"expect analytics user_property MaxLevel == \"9\"",
         "script: line 1: expected analytics user_property MaxLevel == \"9\", got it never set in this run"},
        {"wait 3 frames\nexpect no analytics \"Lv_1_W\"", ""},
        {"wait 6 frames\nexpect no analytics \"Lv_1_W\"",
         "script: line 2: expected no analytics event \"Lv_1_W\", got it logged 1 time"},
    };
    for (const auto& c : cases) {
        Application::ResetForTests();
        // Set up before Start, so these lines count as an earlier run's. They hold an "Lv_1_W" and
        // a MaxLevel of "9" that would give wrong results if they were read.
        UseAnalyticsLog("{\"event\":\"Lv_1_W\",\"params\":{}}\n{\"user_property\":\"MaxLevel\",\"value\":\"9\"}\n");
        reports.clear();
        Start(c.script, {.quitOnFailure = true});
        Frames(12);
        if (*c.report) {
            EXPECT_EQ(LastReport(), c.report) << c.script;
        } else {
            // A passing script also leaves a closing report, so success is judged by the outcome,
            // and the report is printed only to explain a failure.
            EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << c.script << " -> " << LastReport();
        }
    }
    Application::RemovePhaseHandler(handler);
}

}  // namespace
