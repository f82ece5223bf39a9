// The pause popup: every way of closing it resumes the level, the sound switches, restart and home behind
// an interstitial, and skipping the level for a rewarded ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/toggle.h"
#include "game/audio/sound_manager.h"
#include "game/characters/character_controller.h"
#include "game/characters/character_movement.h"
#include "game/level_play/check_point.h"
#include "game/level_play/level_coins.h"
#include "pause_lose_fixture.h"

namespace UITest {
namespace {

using GamePlay::GameState;
using UIController::Popup::PausePopup;
using UserDataModel::UserDataController;

// The tests pair the two helpers: PauseLevel leaves the popup fully open over a stopped level, and
// ExpectResumed checks the state once the popup has gone. The derived fixtures add a death, a way
// of leaving or a skip between the two.
class PausePopupTest : public LevelPopupsTest {
protected:
    // The player pauses with the level's pause button; the popup has finished opening.
    void PauseLevel() {
        // In GoogleTest a fatal assertion returns from the function that holds it, here this
        // helper; the calling test goes on with its next line.
        ASSERT_NE(level->pauseButton.Get(), nullptr);
        level->pauseButton->Press();
        // The opening runs on real time, so DURATION is enough to finish it even though the game
        // clock stands at 0 by then.
        Seconds(PausePopup::DURATION);
        ASSERT_TRUE(Active(&pause()));
        ASSERT_EQ(level->gameState(), GameState::Pause);
        ASSERT_EQ(Engine::Time::timeScale(), 0.0f);
    }
    // Call it after the close animation has run out: until then the popup is still active and on
    // the stack. The empty stack matters as well as the inactive object, since a leftover entry
    // would still count as an open popup.
    void ExpectResumed() {
        EXPECT_FALSE(Active(&pause()));
        EXPECT_TRUE(popups->stack().empty());
        EXPECT_EQ(level->gameState(), GameState::Playing);
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    }
};

// One way of closing the popup. The name becomes the suffix of the generated test, so it may hold
// only letters, digits and underscores. The action gets the open popup, though the back key case
// ignores it and goes through the input system instead.
struct CloseCase {
    const char* name;
    std::function<void(PausePopup&)> close;
};

class PausePopupClosing : public PausePopupTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PausePopupClosing, ResumesTheLevel) {
    PauseLevel();
    GetParam().close(pause());
    // The extra 0.1 s leaves room for a close that does not begin in the very frame of the press.
    Seconds(PausePopup::DURATION + 0.1f);
    ExpectResumed();
    // Still the fixture's scene, so the running level went on and was not loaded afresh.
    EXPECT_EQ(SceneName(), "level_popups_fixture");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PausePopupClosing,
    testing::Values(CloseCase{"ContinueButton", [](PausePopup& p) { p.continueButton->Press(); }},
                    CloseCase{"CloseButton", [](PausePopup& p) { p.closeButton->Press(); }},
                    CloseCase{"BackKey", [](PausePopup&) { Engine::Input::SimulateKeyPress(Engine::Key::Escape); }}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Two things hold the level in GameState::Pause here, the death wait and the popup. These tests
// check that ending one does not end the other.
class PausePopupDuringADeath : public PausePopupTest {
protected:
    // Blue, the ball under control, dies on a hazard; the wait before its revival has begun.
    void KillBlue(int64_t lives) {
        // UpdateLife takes a change, not a new total, so the difference is passed: with 5 lives in
        // store and 3 wanted, it gets -2.
        UserDataController::UpdateLife(lives - UserDataController::GetTotalLife());
        blue = level->blue.Get();
        ASSERT_NE(blue, nullptr);
        ASSERT_EQ(level->controlCharacter.Get(), blue);
        auto* cp = Engine::SceneManager::ActiveScene().Find("CheckPoint")->GetComponent<GamePlay::CheckPoint>();
        blue->Damage(cp, {0, 0}, 1000);
        // Half a second in, the ball must still be dead, so that the pause that follows falls
        // inside the wait and not after the revival.
        Seconds(0.5f);
        ASSERT_TRUE(blue->IsDie());
    }
    GamePlay::Characters::CharacterController* blue = nullptr;
};

TEST_F(PausePopupDuringADeath, ContinueGoesBackToTheDeathWaitAndTheDeadBallStaysDead) {
    level->level = 5;  // a numbered level, where deaths cost lives
    KillBlue(3);
    PauseLevel();
    pause().continueButton->Press();
    Seconds(PausePopup::DURATION + 0.1f);
    EXPECT_FALSE(Active(&pause()));
    // The clock and the game state part ways here: closing the popup sets time going again, which
    // the wait needs to run out, while the state stays Pause until the ball is back.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(level->gameState(), GameState::Pause) << "still the death wait";

    // The hidden ball neither rolls nor hands over control.
    level->MoveRight();
    level->SwitchCharacter();
    // The two calls above get a couple of frames to show an effect, so that the checks below do
    // not pass merely because nothing has been updated yet.
    Frames(2);
    EXPECT_EQ(blue->movement->moveDirection, GamePlay::MoveDirection::None);
    EXPECT_EQ(level->controlCharacter.Get(), blue);
    EXPECT_TRUE(blue->IsDie());

    // The wait then ends as it would have: a life is spent and the ball comes back.
    Seconds(GamePlay::GamePlayController::REVIVE_DELAY + 2.0f);
    EXPECT_FALSE(blue->IsDie());
    EXPECT_EQ(level->gameState(), GameState::Playing);
    // 3 lives less the one for this death. Pausing in the middle neither charges a second life nor
    // cancels the first.
    EXPECT_EQ(UserDataController::GetTotalLife(), 2);
}

// A restart chosen while the ball is dead, with the lives before and after. With 1 life the
// death's cost is paid, leaving 0, and the level loads again. With 0 there is nothing to pay with,
// so the count stays 0, the scene stays and the level is lost.
struct DeathRestartCase {
    const char* name;
    int64_t lives;
    const char* scene;   // where the restart leads
    int64_t livesAfter;
    bool lost;
};

class PausePopupRestartDuringADeath : public PausePopupDuringADeath,
                                      public testing::WithParamInterface<DeathRestartCase> {};

TEST_P(PausePopupRestartDuringADeath, CostsTheLifeThatDeathTook) {
    const DeathRestartCase& c = GetParam();
    StartAds(Engine::AdViewerPolicy::NotReady);  // no interstitial: the restart comes at once
    level->level = 5;
    KillBlue(c.lives);
    PauseLevel();
    pause().restartButton->Press();
    // No ad plays, but the wait is kept as long as in the ad cases so that a scene change has time
    // to happen.
    Seconds(AD_SECONDS);
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(UserDataController::GetTotalLife(), c.livesAfter);
    // With no life left the restart button ends in the lose popup, which takes the place of the
    // pause popup.
    if (c.lost) {
        Seconds(3.0f);  // the lose jingle
        EXPECT_TRUE(Active(&lose()));
        EXPECT_FALSE(Active(&pause()));
        EXPECT_EQ(level->gameState(), GameState::End);
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, PausePopupRestartDuringADeath,
                         testing::Values(DeathRestartCase{"OneLeft", 1, "Level 5", 0, false},
                                         DeathRestartCase{"NoneLeft", 0, "level_popups_fixture", 0, true}),
                         [](const testing::TestParamInfo<DeathRestartCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PausePopupTest, TheSwitchesShowTheStoredSettingsAndStoreWhatThePlayerSets) {
    // The two settings start out opposite, so switches wired to each other's setting would fail.
    // Each is then flipped, sound from off to on and music from on to off, which checks the way
    // back as well.
    Sound::SoundManager::SetSoundSfx(false);
    Sound::SoundManager::SetSoundBgm(true);
    PauseLevel();
    EXPECT_FALSE(pause().sound->isOn());
    EXPECT_TRUE(pause().music->isOn());
    pause().sound->SetIsOn(true);
    pause().music->SetIsOn(false);
    EXPECT_TRUE(Sound::SoundManager::IsSoundSfx());
    EXPECT_FALSE(Sound::SoundManager::IsSoundBgm());
}

// The pause popup is shown without a guard against being open already. One popup object then has
// two stack entries, and its order follows the second: 2 entries at 10 apiece give 20.
TEST_F(PausePopupTest, ShowingItTwicePushesItTwice) {
    popups->ShowPausePopup();
    popups->ShowPausePopup();
    ASSERT_EQ(popups->stack().size(), 2u);
    EXPECT_EQ(popups->stack()[0].Get(), &pause());
    EXPECT_EQ(popups->stack()[1].Get(), &pause());
    EXPECT_EQ(pause().GetSortingOrder(), 20);
}

// A way out of the level together with what the interstitial does: plays, is not ready or is
// offline. The destination must be the same whichever it is.
struct LeaveCase {
    const char* name;
    Engine::AdViewerPolicy interstitial;
    bool restart;  // else home
};

class PausePopupLeaving : public PausePopupTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(PausePopupLeaving, RestartAndHomeGoThroughAnInterstitialThatCannotHoldThemUp) {
    const LeaveCase& c = GetParam();
    // Recording starts before the button is pressed, because the loss event is sent on the way
    // out.
    TestSupport::ScopedRecordingAnalytics analytics;
    StartAds(c.interstitial);
    level->level = 5;
    PauseLevel();
    (c.restart ? pause().restartButton : pause().homeButton)->Press();
    Seconds(AD_SECONDS);
    EXPECT_EQ(SceneName(), c.restart ? "Level 5" : "Menu");
    // The popup had stopped the clock at 0. It must be running again in the new scene, which would
    // otherwise open frozen.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    const auto names = analytics->EventNames();
    // A restart counts as a lost attempt at level 5 and is logged exactly once; going home logs no
    // loss.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Lv_5_L"), c.restart ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, PausePopupLeaving,
                         testing::Values(LeaveCase{"RestartAfterAnAd", Engine::AdViewerPolicy::Watch, true},
                                         LeaveCase{"RestartWithoutAd", Engine::AdViewerPolicy::NotReady, true},
                                         LeaveCase{"HomeAfterAnAd", Engine::AdViewerPolicy::Watch, false},
                                         LeaveCase{"HomeOffline", Engine::AdViewerPolicy::Offline, false}),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

class PausePopupSkip : public PausePopupTest {
protected:
    // Returns right after the press, before the ad has had any time to run, so the caller must
    // call StartAds first and advance time afterwards. The coins are collected before the pause so
    // that the skip has a level reward to hand on.
    void Skip(int32_t levelNumber, int64_t coins) {
        level->level = levelNumber;
        GamePlay::LevelCoins::Collect(coins, {});
        PauseLevel();
        pause().skipButton->Press();
    }
};

TEST_F(PausePopupSkip, SkippingALaterLevelRecordsItsWinAndOpensTheMenu) {
    TestSupport::ScopedRecordingAnalytics analytics;
    StartAds(Engine::AdViewerPolicy::Watch);
    // Read before the skip, so that the comparison below shows whether the 40 coins reached the
    // balance.
    const int64_t coins = UserDataController::GetCurrentCoin();
    Skip(5, 40);
    Seconds(AD_SECONDS);
    EXPECT_EQ(SceneName(), "Menu");
    const UserDataModel::LastLevelInfo* last = UserDataController::GetLastLevelData();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->lastLevelWin, 5);
    EXPECT_EQ(last->lastCoin, 40);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), coins);  // the menu's win popup pays them
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    const auto names = analytics->EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Lv_5_W"), names.end());
}

TEST_F(PausePopupSkip, SkippingTheSecondLevelAsTheCurrentOneGoesStraightToTheThird) {
    StartAds(Engine::AdViewerPolicy::Watch);
    UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());  // level 1 won: level 2 is current
    ASSERT_EQ(UserDataController::GetCurrentLevel(), 2);
    const int64_t coins = UserDataController::GetCurrentCoin();
    Skip(2, 40);
    Seconds(AD_SECONDS + 8.0f);  // the ad, then the win jingle
    EXPECT_EQ(SceneName(), "Level 3");
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 3);
    // This path does not pass through the menu, so the 40 level coins are paid here at once.
    EXPECT_EQ(UserDataController::GetCurrentCoin(), coins + 40);
    // No win is left on record, so the menu has nothing to pay a second time. Skipping level 5
    // does the reverse: it records the win and leaves the balance alone.
    EXPECT_EQ(UserDataController::GetLastLevelData(), nullptr);
}

class PausePopupSkipWithoutAd : public PausePopupSkip, public testing::WithParamInterface<Engine::AdViewerPolicy> {};

TEST_P(PausePopupSkipWithoutAd, AnUnfinishedOrUnavailableAdSkipsNothing) {
    StartAds(GetParam());
    const int32_t current = UserDataController::GetCurrentLevel();
    Skip(5, 40);
    Seconds(AD_SECONDS);
    EXPECT_EQ(SceneName(), "level_popups_fixture");
    EXPECT_EQ(UserDataController::GetLastLevelData(), nullptr);
    EXPECT_EQ(UserDataController::GetCurrentLevel(), current);
    // The player is back where the skip was pressed: the popup is open and not closing, and the
    // level is still stopped beneath it, so another choice can be made.
    EXPECT_TRUE(Active(&pause()));
    EXPECT_FALSE(pause().IsClosing());
    EXPECT_EQ(level->gameState(), GameState::Pause);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ads, PausePopupSkipWithoutAd,
                         testing::Values(Engine::AdViewerPolicy::CloseEarly, Engine::AdViewerPolicy::NotReady,
                                         Engine::AdViewerPolicy::Offline),
                         [](const testing::TestParamInfo<Engine::AdViewerPolicy>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the hyphens are taken out of the policy's name.
                             std::string name(Engine::AdViewerPolicyName(info.param));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
}  // namespace UITest
