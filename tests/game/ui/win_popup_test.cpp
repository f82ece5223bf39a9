// The win popup of the menu: what a first win and a replay credit, the double for an ad, the delayed
// next-level button and the fireworks.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/prefab.h"
#include "engine/ui/image.h"
#include "engine/audio/audio_source.h"
#include "engine/input/key.h"
#include "game/audio/bgm_audio.h"
#include "game/audio/simple_audio.h"
#include "game/ui/coin_controller.h"
#include "game/ui/win_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::WinPopup;
using UserDataModel::UserDataController;

void ReachLevel(int level) {
    while (UserDataController::GetCurrentLevel() < level) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
}

class WinPopupTest : public MenuTest {
protected:
    // A won level waiting in the record, then the menu.
    WinPopup& Win(int currentLevel, int wonLevel, int64_t levelCoins, int64_t coins,
                  AdViewerPolicy policy = AdViewerPolicy::Watch) {
        ReachLevel(currentLevel);
        UserDataController::UpdateCoin(coins - UserDataController::GetCurrentCoin());
        UserDataController::SetLevelWin(wonLevel, levelCoins);
        UserDataController::Spin(true);  // the free spin is used: the lucky wheel does not open over the win popup
        OpenMenu(policy);
        return *popups->winPopup;
    }
};

TEST_F(WinPopupTest, AFirstWinCreditsTheCoinsPlusTheBonusAndAdvancesTheLevel) {
    WinPopup& popup = Win(8, 8, 300, 300);  // a level that rescues no skin: nothing opens over the win popup
    EXPECT_EQ(popup.levelText->text, "Level 8");
    EXPECT_EQ(popup.coinText->text, "800");
    EXPECT_EQ(popup.doubleCoinText->text, "1600");
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 300);  // applied after a moment

    Seconds(WinPopup::CREDIT_DELAY);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 1100);
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 9);
    EXPECT_FALSE(UserDataController::IsLastLevelWin());  // the next menu visit does not show it again
    EXPECT_EQ(popup.nextLevelText->text, "LEVEL 9");

    Seconds(1.0f);
    Tap(*popup.x2CoinButton);
    Seconds(AD_TIME);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 1900);  // 2 x 800 for the level in all
    EXPECT_FALSE(popup.x2CoinButton->interactable);
    EXPECT_FLOAT_EQ(popup.x2CoinButton->gameObject().GetComponent<Engine::Image>()->color.a, 0.5f);
    Seconds(3.0f);
    EXPECT_EQ(UIController::CoinController::Instance()->coinText->text, "1900");
}

TEST_F(WinPopupTest, ADoubleWithoutAWatchedAdChangesNothing) {
    WinPopup& popup = Win(6, 6, 300, 300, AdViewerPolicy::CloseEarly);
    Seconds(1.5f);
    Tap(*popup.x2CoinButton);
    Seconds(AD_TIME);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 1100);
    EXPECT_TRUE(popup.x2CoinButton->interactable);
}

TEST_F(WinPopupTest, AReplayedOlderLevelCreditsOnlyItsCoinsAndKeepsTheLevel) {
    WinPopup& popup = Win(7, 3, 120, 50);
    EXPECT_EQ(popup.levelText->text, "Level 3");
    EXPECT_EQ(popup.coinText->text, "120");
    EXPECT_EQ(popup.doubleCoinText->text, "240");
    Seconds(WinPopup::CREDIT_DELAY + 0.1f);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 170);
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 7);
    EXPECT_FALSE(UserDataController::IsLastLevelWin());
    EXPECT_EQ(popup.nextLevelText->text, "LEVEL 7");
}

TEST_F(WinPopupTest, TheNextLevelButtonCannotBeUsedForTwoAndAHalfSecondsThenStartsTheNextLevel) {
    WinPopup& popup = Win(2, 2, 40, 0);
    Seconds(1.0f);
    EXPECT_TRUE(popup.nextLevelButton->gameObject().activeInHierarchy());
    Tap(*popup.nextLevelButton);
    Seconds(0.2f);
    EXPECT_EQ(Scene(), "Menu");
    Seconds(WinPopup::NEXT_LEVEL_DELAY + WinPopup::GROW_DURATION - 1.0f);
    Tap(*popup.nextLevelButton);
    Frames(1);
    EXPECT_EQ(Scene(), "Level 3");
}

TEST_F(WinPopupTest, HomeResumesTheMenuMusicTheBackKeyOnlyCloses) {
    for (const bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "back key");
        WinPopup& popup = Win(2, 2, 10, 0);
        Engine::GameObject* music = Engine::GameObject::Create("Music");
        music->AddComponent<Engine::AudioSource>();
        auto* bgm = music->AddComponent<Sound::BgmAudio>();
        bgm->Pause();
        Seconds(1.0f);
        if (home) {
            Tap(*popup.homeButton);
        } else {
            Engine::Input::SimulateKeyDown(Engine::Key::Escape);
            Frames(1);
            Engine::Input::SimulateKeyUp(Engine::Key::Escape);
            Frames(1);
        }
        Seconds(WinPopup::DURATION + 0.1f);
        EXPECT_FALSE(popup.gameObject().activeSelf());
        EXPECT_EQ(bgm->isPaused(), !home);
        Engine::DestroyImmediate(music);
    }
}

// A firework that counts the times its sound is started.
class CountingAudio : public Sound::SimpleAudio {
public:
    static inline int plays = 0;
    void PlaySound() override { ++plays; }
};

TEST_F(WinPopupTest, FireworksBurstWhileItIsOpenAndOnlyTheFirstFiveAreHeard) {
    // Level 2 calls for no follow-up popup over the win popup (level 4 opens the gift doors on top).
    ReachLevel(2);
    UserDataController::SetLevelWin(2, 10);
    OpenMenu(AdViewerPolicy::Watch, false);
    CountingAudio::plays = 0;
    int made = 0;
    popups->winPopup->firework = Engine::Prefab::FromFactory([&made](Engine::GameObject* parent) {
        ++made;
        Engine::GameObject* effect = Engine::GameObject::Create("Firework", parent);
        effect->AddComponent<Engine::AudioSource>();
        effect->AddComponent<CountingAudio>();
        Engine::Destroy(effect);
        return effect;
    });
    Seconds(12.0f);  // one every 0.2 to 1 s
    EXPECT_GE(made, 12);
    EXPECT_EQ(CountingAudio::plays, WinPopup::FIREWORK_SOUNDS);

    Tap(*popups->winPopup->homeButton);
    Seconds(1.0f);
    const int atClose = made;
    Seconds(3.0f);
    EXPECT_EQ(made, atClose);  // the bursts end with the popup
}

}  // namespace
}  // namespace UITest
