// The example scripts of the docs play as they say: a first session from the menu through the first three
// levels to the win popup, a level lost and replayed, a level paused and restarted, the skins' first session
// (a rescued skin, purchases, free coins), a trial skin that ends after one won level, and a new player's
// tutorials in the menu and level 1, and every level won in a row.
#include <gtest/gtest.h>

#include "content_run_fixture.h"
#include "game/player_data/user_data_controller.h"

namespace {

using ExampleScriptTest = TestSupport::ContentRunTest;

std::filesystem::path Example(const std::string& name) {
    return Engine::Paths::ContentRoot().parent_path() / "docs" / "examples" / name;
}

TEST_F(ExampleScriptTest, AFirstSessionWinsThreeLevelsAndTheWinPopupCreditsTheThird) {
    EXPECT_EQ(PlayScript(Example("menu_to_level_4.script"), "Boot", 60 * 300), "");
    EXPECT_EQ(Engine::SceneManager::ActiveScene().name(), "Menu");
    EXPECT_EQ(UserDataModel::UserDataController::GetCurrentLevel(), 4);
    EXPECT_FALSE(UserDataModel::UserDataController::IsLastLevelWin());
}

TEST_F(ExampleScriptTest, TheSkinsFirstSessionRescuesASkinAndBuysThreeTheLastWithFreeCoins) {
    EXPECT_EQ(PlayScript(Example("skins_first_session.script"), "Boot", 60 * 300), "");
    using UserDataModel::UserDataController;
    EXPECT_TRUE(UserDataController::IsSkinUnlock("1"));
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 3);
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins().size(), 5u);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 400);
}

TEST_F(ExampleScriptTest, ATrialSkinLastsOneWonLevelAndTheExpiryPopupEndsIt) {
    EXPECT_EQ(PlayScript(Example("skin_trial.script"), "Boot", 60 * 400), "");
    using UserDataModel::UserDataController;
    EXPECT_FALSE(UserDataController::IsDemoSkin());
    // The player's own skin again: the last one bought.
    EXPECT_EQ(UserDataController::GetSelectedSkin(), UserDataController::GetTotalUnlockSKins().back());
}

TEST_F(ExampleScriptTest, ANewPlayerIsTaughtTheMenuAndTheFirstLevelAndEachLessonCountsOnce) {
    EXPECT_EQ(PlayScript(Example("tutorial_first_session.script"), "Boot", 60 * 120), "");
    EXPECT_EQ(UserDataModel::UserDataController::GetTutorialStep(), 2);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().name(), "Level 2");
}

// Every level in a row from a fresh record, by the menu and the popups between them: the game can be played
// through, and after the finale the next level is 27, which the level list shows as coming soon.
TEST_F(ExampleScriptTest, EveryLevelIsWonInARowFromAFreshRecordAndTheNextIsComingSoon) {
    EXPECT_EQ(PlayScript(Example("levels_1_to_26.script"), "Boot", 60 * 60 * 15), "");
    EXPECT_EQ(Engine::SceneManager::ActiveScene().name(), "Menu");
    EXPECT_EQ(UserDataModel::UserDataController::GetCurrentLevel(), 27);
}

struct Case {
    const char* script;
    const char* firstScene;
};

class ExampleLevelScriptTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ExampleLevelScriptTest, Plays) {
    EXPECT_EQ(PlayScript(Example(GetParam().script), GetParam().firstScene, 60 * 120), "") << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleLevelScriptTest,
                         ::testing::Values(Case{"lose_level_3.script", "Level 3"},
                                           Case{"pause_level_1.script", "Level 1"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
