// The reward examples of the docs play as they say, each run a fresh start of the game on the record the
// run before left, with the wall clock where the example's command line puts it.
#include <gtest/gtest.h>

#include "content_run_fixture.h"
#include "engine/time/clock.h"
#include "game/ui/menu_scene.h"

namespace {

using Engine::Clock;
using Engine::DateTime;

class RewardExamplesTest : public TestSupport::ContentRunTest {
protected:
    void TearDown() override {
        TestSupport::ContentRunTest::TearDown();
        Clock::UseSystem();
        UIController::MenuScene::firstTime = false;
    }

    static std::filesystem::path Example(const std::string& name) {
        return Engine::Paths::ContentRoot().parent_path() / "docs" / "examples" / name;
    }
    // A new run of the game at `now`: the record is read from the store again, as at a start.
    std::string Run(const std::string& script, DateTime now) {
        if (_runs++ > 0) Restart();
        UserDataModel::UserDataController::UnloadUserData();
        UIController::MenuScene::firstTime = false;
        Clock::SetFixed(now);
        return PlayScript(Example(script), "Boot", 60 * 300);
    }
    // The game ends and starts again on the same data folder.
    static void Restart() {
        GamePlay::ScriptRun::Finish();
        Engine::Application::ResetForTests();
        Engine::Application::SetHeadless(true);
        Engine::Application::SetHeadlessFrameTime(1.0f / 60.0f);
        Engine::Ads::Shutdown();
        Engine::Physics2D::ResetForTests();
        Engine::ScriptControls::Clear();
        Engine::Input::Install(false);
        Engine::Input::ResetForTests();
        Engine::SceneLoader::Install();
        Engine::Ads::ConfigureDesktop(Engine::AdViewerPolicy::Watch, false);
    }

    int _runs = 0;
};

TEST_F(RewardExamplesTest, TheDailyGiftWeekDayOneDayThreeClockSetBackDayEightAndNothingNew) {
    Engine::Random::Seed(20261222);  // the game's own seed when none is given: the examples name its draw
    ASSERT_EQ(Run("first_week_to_level_8.script", DateTime(2026, 12, 1, 10, 0)), "");
    ASSERT_EQ(Run("daily_gift_day_3.script", DateTime(2026, 12, 3, 11, 0)), "");
    ASSERT_EQ(Run("daily_gift_nothing_new.script", DateTime(2026, 12, 2, 11, 0)), "") << "clock set back a day";
    ASSERT_EQ(Run("daily_gift_clock_back.script", DateTime(2026, 12, 2, 11, 0)), "");
    ASSERT_EQ(Run("daily_gift_day_8.script", DateTime(2026, 12, 8, 11, 0)), "");
    ASSERT_EQ(Run("daily_gift_nothing_new.script", DateTime(2026, 12, 9, 11, 0)), "") << "the week is claimed";
    // The gift doors drawn at the first opening are the same in a later run with other random numbers.
    Engine::Random::Seed(999);
    ASSERT_EQ(Run("gift_doors_again.script", DateTime(2026, 12, 9, 12, 0)), "");
    ASSERT_EQ(Run("gift_doors_three_ads.script", DateTime(2026, 12, 9, 12, 0)), "");
}

TEST_F(RewardExamplesTest, TheLevelListReplaysLevelTwoAfterLevelFive) {
    EXPECT_EQ(Run("level_list_replay.script", DateTime(2026, 12, 1, 10, 0)), "");
    EXPECT_EQ(UserDataModel::UserDataController::GetCurrentLevel(), 6);
}

}  // namespace
