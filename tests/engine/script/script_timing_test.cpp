// When scripted input reaches the game: absolute frames and times, relative waits, taps and holds, and
// recorded lines, all checked against the frame each event was applied in.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "script_fixture.h"

using namespace Engine;

namespace {

using ScriptTimingTest = ScriptTestSupport::ScriptTest;
using Log = std::vector<std::string>;

TEST_F(ScriptTimingTest, StepsReachTheGameOnTheFramesTheyName) {
    // 60 frames a second: 0.5s is frame 30, 0.1s is 6 frames.
    ASSERT_TRUE(Start(
        "at frame 5 press Left\n"
        "wait 3 frames\n"
        "release Left\n"
        "at 0.5s tap Space\n"       // down at 30, up the frame after, when the next step starts
        "hold Right for 0.1s\n"     // down at 31, up at 37
        "wait 2 frames\n"
        "tap A\n"));
    Frames(41);
    EXPECT_EQ(applied, (Log{"5 key down Left", "8 key up Left", "30 key down Space", "31 key up Space",
                            "31 key down Right", "37 key up Right", "39 key down A", "40 key up A"}));
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed);
    EXPECT_EQ(LastReport(), "script: finished at frame 40");
}

TEST_F(ScriptTimingTest, WaitsInSecondsAndFramesAgree) {
    ASSERT_TRUE(Start("wait 0.25s\ntap A\nwait 15 frames\ntap B\nwait 250ms\ntap C\n"));
    Frames(60);
    EXPECT_EQ(applied, (Log{"16 key down A", "17 key up A", "32 key down B", "33 key up B", "48 key down C",
                            "49 key up C"}));
}

TEST_F(ScriptTimingTest, AMomentAlreadyPassedGoesOnAtOnce) {
    ASSERT_TRUE(Start("wait 20 frames\nat frame 10 tap A\nat 0.1s tap B\n"));
    Frames(25);
    // Both were due long before frame 21; they run as soon as their turn comes, in order.
    EXPECT_EQ(applied, (Log{"21 key down A", "22 key up A", "22 key down B", "23 key up B"}));
}

TEST_F(ScriptTimingTest, TwoTapsOfOneKeyBothReachTheGame) {
    ASSERT_TRUE(Start("tap Space\ntap Space\n"));
    Frames(6);
    // A key changes once a frame: the second press comes the frame after the first release.
    EXPECT_EQ(applied, (Log{"1 key down Space", "2 key up Space", "3 key down Space", "4 key up Space"}));
}

TEST_F(ScriptTimingTest, RecordedLinesPlayOnTheirOwnFrames) {
    ASSERT_TRUE(Start(
        "# Twinroll input recording\n"
        "frame 3 key down Left\n"
        "frame 3 pointer down 0 100 200\n"
        "frame 4 pointer move 0 110 200\n"
        "frame 6 pointer up 0 110 200\n"
        "frame 6 key up Left\n"
        "frame 7 text a # b\n"));
    Frames(8);
    EXPECT_EQ(applied, (Log{"3 key down Left", "3 pointer down 0 100 200", "4 pointer move 0 110 200",
                            "6 pointer up 0 110 200", "6 key up Left", "7 text a # b"}));
}

TEST_F(ScriptTimingTest, QuitEndsTheRunThereWithSuccess) {
    ASSERT_TRUE(Start("at frame 4 quit\ntap A\n"));
    Frames(10);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(driver.ExitCode(), 0);
}

TEST_F(ScriptTimingTest, TheEndOfTheScriptEndsTheRunOnlyWhenAskedTo) {
    ASSERT_TRUE(Start("at frame 3 tap A\n"));
    Frames(10);
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Time::frameCount(), 10);

    ASSERT_TRUE(Start("at frame 12 tap A\n", {.quitWhenFinished = true}));
    Frames(10);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Time::frameCount(), 13);
}

TEST_F(ScriptTimingTest, ARunEndingBeforeOnlyInputIsLeftStillPasses) {
    // A recording that outlasts --frames.
    ASSERT_TRUE(Start("press Right\nwait 100 frames\nrelease Right\n"));
    Frames(10);
    EXPECT_EQ(driver.EndOfRun(), 0);
    EXPECT_EQ(LastReport(), "script: the run ended at frame 10 before line 2; only input and waits were left");
}

}  // namespace
