// The frame every level shares, played through its on-screen controls: the hidden unlock on the level title
// and the restart button beside pause.
#include <gtest/gtest.h>

#include <string>

#include "content_run_fixture.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

namespace {

using LevelFrameTest = TestSupport::ContentRunTest;

TEST_F(LevelFrameTest, TheTitleUnlocksEveryLevelAfterEnoughPressesAndRestartPlaysTheLevelAgain) {
    std::string script = "wait for scene \"Level 1\"\nwait 0.5s\n";
    for (int i = 0; i < 10; ++i) script += "tap \"LevelTitle\"\nwait 1 frame\n";
    script += "expect record currentLevel == 1\n"      // ten presses are not enough...
              "tap \"LevelTitle\"\nwait 1 frame\n"
              "expect record currentLevel == 26\n"     // ...the eleventh is
              "tap \"ResetButton\"\nwait 3 frames\n";
    TestSupport::TempDir dir;
    const size_t scenesBefore = Engine::SceneManager::History().size();
    EXPECT_EQ(PlayScript(dir.Write("frame.script", script), "Level 1", 600), "");
    const auto& history = Engine::SceneManager::History();
    ASSERT_EQ(history.size(), scenesBefore + 2) << "the level, then the level again";
    EXPECT_EQ(history.back(), "Level 1");
}

}  // namespace
