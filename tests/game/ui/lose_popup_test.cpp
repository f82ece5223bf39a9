// The lose popup: its real-time countdown in a stopped level, the revive paid by a rewarded ad, replay and
// home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/notification_in_game.h"
#include "game/audio/bgm_audio.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/characters/character_controller.h"
#include "game/config/config.h"
#include "pause_lose_fixture.h"

namespace UITest {
namespace {

using GamePlay::GameState;
using UIController::Popup::LosePopup;
using UserDataModel::UserDataController;

// Every test starts in the level scene that the fixture has just loaded. The helpers here bring up
// the popup over a stopped level, read the state of the replay button and supply a music player
// for the one test that listens to it.
class LosePopupTest : public LevelPopupsTest {
protected:
    // The level is stopped before the popup is shown, so all that the popup does afterwards has to
    // happen at time scale 0. This goes straight to the lost state; only the revive test gets
    // there by actually hitting a ball.
    void OpenLost() {
        StopLevel(GameState::End);
        popups->ShowLosePopup();
    }
    bool ReplayReady() { return lose().replayButton->IsInteractable(); }
    // Builds the player by hand: the audio source is added first because the music component is
    // then given a reference to it. The object belongs to the active scene, so the returned
    // reference is good only while that scene is loaded.
    static Sound::BgmAudio& MakeMusicPlayer() {
        Engine::GameObject* obj = Engine::GameObject::Create("Music");
        auto* source = obj->AddComponent<Engine::AudioSource>();
        auto* music = obj->AddComponent<Sound::BgmAudio>();
        music->source = source->SelfRef<Engine::AudioSource>();
        return *music;
    }
};

TEST_F(LosePopupTest, CountsThreeToZeroInRealTimeThenWakesTheReplayButton) {
    // Set before the popup opens, since the "+4" label is checked right after the show, with no
    // frame run in between.
    GamePlay::Config::REWARDED_FREE_LIFE = 4;
    OpenLost();
    ASSERT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(lose().addLifeText->text, "+4");
    EXPECT_FALSE(ReplayReady());
    EXPECT_EQ(lose().replayButton->GetComponent<Engine::Image>()->color, Engine::Color(1, 1, 1, 0.5f));
    EXPECT_EQ(lose().countTimeObject->alpha, 0.0f);
    EXPECT_EQ(lose().loseObject->alpha, 0.0f);

    // The digits seen frame by frame, and when the replay button came alive (seconds after the show).
    std::vector<std::string> digits;
    // A negative value means "not ready yet". The first ready frame gives a positive time, so
    // later frames cannot overwrite it.
    float readyAt = -1;
    for (int frame = 1; frame <= FramesFor(6.0f); ++frame) {
        Frames(1);
        const std::string& shown = lose().countDownText->text;
        // Text counts only while the counter is visible, and a repeated digit is dropped: frames
        // showing 3, 3, 3, 2, 2 are recorded as 3, 2. A digit that came back later would be
        // recorded again and fail the comparison.
        if (lose().countTimeObject->alpha > 0 && (digits.empty() || digits.back() != shown)) digits.push_back(shown);
        if (readyAt < 0 && ReplayReady()) readyAt = frame * FRAME;
    }
    // Zero is a digit of its own and stays up for a second like the others, which is why three to
    // zero takes four seconds and not three.
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1", "0"}));
    // Show animation, then four whole seconds of countdown, all while the game's clock stood still.
    EXPECT_NEAR(readyAt, LosePopup::DURATION + 4.0f, 2 * FRAME);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(lose().countTimeObject->alpha, 0.0f);
    EXPECT_EQ(lose().loseObject->alpha, 1.0f);
    EXPECT_EQ(lose().replayButton->GetComponent<Engine::Image>()->color.a, 1.0f);
    EXPECT_TRUE(Active(&lose()));
}

TEST_F(LosePopupTest, ShownAgainItCountsFromThreeAndAnEarlierCountdownCannotWakeReplayEarly) {
    OpenLost();
    Seconds(LosePopup::DURATION + 2.5f);
    // Closed 2.5 s into the first countdown, which leaves 1.5 s of it to run. The waits that
    // follow are longer than that, so a countdown that survived the close would wake the button
    // before the last check.
    lose().Close();
    Seconds(LosePopup::DURATION + 0.1f);
    popups->ShowLosePopup();
    Seconds(LosePopup::DURATION + 2.0f);  // the first countdown would have ended by now
    EXPECT_FALSE(ReplayReady());
    // Two seconds into the new countdown "3" and "2" have each had their second, so "1" is
    // showing.
    EXPECT_EQ(lose().countDownText->text, "1");
}

TEST_F(LosePopupTest, AReviveDuringTheCountdownClosesAddsLivesRevivesTheBallAndResumesTheMusic) {
    StartAds(Engine::AdViewerPolicy::Watch);
    auto* sound = Sound::SoundGamePlayController::Instance();
    ASSERT_NE(sound, nullptr);
    Sound::BgmAudio& music = MakeMusicPlayer();
    // The music has to be running before the defeat; otherwise the later checks for paused and
    // resumed music would prove nothing.
    sound->PlayBgm(sound->backgroundMusic);
    Frames(2);
    // Taking away exactly the stored total leaves zero lives, so the total after the ad must equal
    // the reward itself.
    UserDataController::UpdateLife(-UserDataController::GetTotalLife());
    // The blue ball is hit with no life left: the level is lost and the popup opens.
    GamePlay::Characters::CharacterController* blue = level->blue.Get();
    ASSERT_NE(blue, nullptr);
    blue->Damage(nullptr, {0, 0}, 1000);
    Seconds(6.0f);
    ASSERT_TRUE(Active(&lose()));
    ASSERT_TRUE(blue->IsDie());
    ASSERT_EQ(level->gameState(), GameState::End);
    ASSERT_TRUE(music.isPaused());  // the lose jingle stopped it

    Seconds(LosePopup::DURATION + 1.0f);
    ASSERT_FALSE(ReplayReady());  // still counting
    // The revive button answers while the replay button is still asleep; the two do not wait for
    // each other.
    lose().addLifeButton->Press();
    Seconds(AD_SECONDS);
    EXPECT_FALSE(Active(&lose()));
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(UserDataController::GetTotalLife(), GamePlay::Config::REWARDED_FREE_LIFE);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The clock runs again at this point, and the ball needs some game time to come back to life
    // before its state is checked.
    Seconds(3.0f);
    EXPECT_FALSE(blue->IsDie());
    EXPECT_EQ(level->gameState(), GameState::Playing);
    EXPECT_FALSE(music.isPaused());
    EXPECT_TRUE(music.Source()->isPlaying());
}

// One way for a rewarded ad to end without a reward; the name becomes the suffix of the test's
// name.
struct NoAdCase {
    const char* name;
    Engine::AdViewerPolicy policy;
    bool explained;  // the in-level notice tells the player why no ad came
};

class LosePopupWithoutAd : public LosePopupTest, public testing::WithParamInterface<NoAdCase> {};

TEST_P(LosePopupWithoutAd, AnUnfinishedOrUnavailableAdChangesNothing) {
    StartAds(GetParam().policy);
    const int64_t lives = UserDataController::GetTotalLife();
    OpenLost();
    Seconds(LosePopup::DURATION);
    lose().addLifeButton->Press();
    Seconds(AD_SECONDS);
    EXPECT_TRUE(Active(&lose()));
    EXPECT_FALSE(lose().IsClosing());
    ASSERT_FALSE(popups->stack().empty());
    // Asks for the first entry and not for the only one, because in the explained cases the notice
    // is up at the same time.
    EXPECT_EQ(popups->stack().front().Get(), &lose());
    EXPECT_EQ(Active(popups->notificationInGame.Get()), GetParam().explained);
    EXPECT_EQ(UserDataController::GetTotalLife(), lives);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(level->gameState(), GameState::End);
    EXPECT_EQ(SceneName(), "level_popups_fixture");
}

// ClosedEarly expects no notice because the test presses once. The notice does come for such an ad
// after repeated presses, which notice_over_stopped_level_test.cpp covers.
INSTANTIATE_TEST_SUITE_P(Ads, LosePopupWithoutAd,
                         testing::Values(NoAdCase{"ClosedEarly", Engine::AdViewerPolicy::CloseEarly, false},
                                         NoAdCase{"NotReady", Engine::AdViewerPolicy::NotReady, true},
                                         NoAdCase{"Offline", Engine::AdViewerPolicy::Offline, true}),
                         [](const testing::TestParamInfo<NoAdCase>& info) { return std::string(info.param.name); });

TEST_F(LosePopupTest, ReplayReloadsTheLevelAndHomeOpensTheMenuBothWithTheGameClockRunning) {
    // Replay loads the scene named after this number, and "Level 5" is one of the empty scenes the
    // fixture registers.
    level->level = 5;
    OpenLost();
    // Half a second more than the four-second countdown, so the replay button is awake when it is
    // pressed.
    Seconds(LosePopup::DURATION + 4.5f);
    lose().replayButton->Press();
    Frames(1);
    EXPECT_EQ(SceneName(), "Level 5");
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("level_popups_fixture"));
    Frames(1);
    // The replay left the scene that the pointers from SetUp belong to. They must be fetched again
    // before lose() or OpenLost() is used.
    popups = UIController::GamePlayPopupController::Instance();
    level = GamePlay::GamePlayController::Instance();
    OpenLost();
    lose().closeButton->Press();  // works during the countdown, after a short real-time wait
    Frames(1);
    // One frame after the press the level is still there, which shows that home waits, whereas
    // replay had already changed the scene after one frame.
    EXPECT_EQ(SceneName(), "level_popups_fixture");
    Seconds(LosePopup::HOME_WAIT + 0.05f);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(LosePopupTest, TheBackKeyLeavesTheLostLevelLikeTheCloseButton) {
    OpenLost();
    Seconds(LosePopup::DURATION + 1.0f);
    // Pressed one second into the countdown, so leaving by the back key does not depend on the
    // replay button being awake.
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(LosePopup::DURATION);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace UITest
