// The menu scene from content: what its entry opens, the skin carousel on the menu balls, trying a skin and
// the free hearts through rewarded ads, and the start of the next level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/animation_state.h"
#include "engine/ui/canvas_group.h"
#include "game/audio/simple_audio.h"
#include "game/player_data/skin_data.h"
#include "game/ui/ball_animation_menu.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "game/ui/win_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::BallAnimationMenu;
using UIController::PurchaseSuccessPopup;
using UserDataModel::UserDataController;

// Gives the name of the animation on a track, or an empty string when the track is empty, so that
// callers can compare names without a null check.
std::string Playing(BallAnimationMenu& ball, int track) {
    auto entry = ball.skeleton->AnimationState().GetCurrent(track);
    return entry ? entry->name() : "";
}
// The name carries the ball's suffix: skin "4" reads "4_1" on the red ball and "4_2" on the blue
// one.
std::string Skin(BallAnimationMenu& ball) { return ball.skeleton->skin().name; }

// Finishes the current level again and again until the stored one is reached: from level 1,
// reaching 3 takes UpdateLevel(1) and UpdateLevel(2). It relies on each call raising the level,
// and does nothing if the player is already there. Tests call it before OpenMenu, so that the
// menu's entry sees the final level.
void ReachLevel(int level) {
    while (UserDataController::GetCurrentLevel() < level) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
}

TEST_F(MenuTest, AWonLevelOpensTheWinPopupWithTheBallsCelebratingAndTheButtonsFadedAway) {
    // Level 2 calls for no follow-up: no spin yet, no skin to rescue, no rating, daily gift or gift.
    ReachLevel(2);
    // Stored before the menu opens, because the entry sequence that reads it runs on the first
    // frame.
    UserDataController::SetLevelWin(2, 300);
    OpenMenu();

    ASSERT_EQ(popups->stack().size(), 1u);
    EXPECT_EQ(popups->TopPopup(), popups->winPopup.Get());
    EXPECT_EQ(Playing(*menu->red, 0), "win");
    EXPECT_EQ(Playing(*menu->blue, 0), "celebrate");
    Seconds(UIController::MenuScene::GROUP_FADE);
    EXPECT_FLOAT_EQ(menu->bottomRight->alpha, 0);

    Seconds(3.0f);  // home: the popup closes and the group comes back
    Tap(*popups->winPopup->homeButton);
    // The buttons come back only as the popup goes, so the wait adds the fade to the closing time,
    // with a small margin.
    Seconds(UIController::WinPopup::DURATION + UIController::MenuScene::GROUP_FADE + 0.1f);
    EXPECT_FALSE(popups->winPopup->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(menu->bottomRight->alpha, 1);
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(MenuTest, WithoutAWonLevelTheBallsIdleAndNothingOpens) {
    OpenMenu();
    EXPECT_TRUE(popups->stack().empty());
    for (BallAnimationMenu* ball : {menu->red.Get(), menu->blue.Get()}) {
        // The idle is layered: body on track 0, eyes on track 1, mouth on track 2. The call
        // rfind(prefix, 0) == 0 means "starts with", so any variant passes, while an empty track
        // gives an empty name and fails.
        EXPECT_EQ(Playing(*ball, 0).rfind("body_", 0), 0u) << Playing(*ball, 0);
        EXPECT_EQ(Playing(*ball, 1).rfind("eye_", 0), 0u) << Playing(*ball, 1);
        EXPECT_EQ(Playing(*ball, 2).rfind("mouth_", 0), 0u) << Playing(*ball, 2);
    }
    EXPECT_FLOAT_EQ(menu->bottomRight->alpha, 1);
    EXPECT_EQ(menu->heartValueText->text, "+3");
    // Of the two heart buttons only this one is shown here, which is why the free heart tests tap
    // it.
    EXPECT_TRUE(menu->heartAdButton2->gameObject().activeSelf());
    EXPECT_FALSE(menu->heartAdButton->gameObject().activeSelf());
}

TEST_F(MenuTest, TheMenuShowsASkinThePlayerDoesNotOwnAndTheirOwnOnceTheyOwnThemAll) {
    OpenMenu();
    const auto& skins = menu->totalSkins();
    ASSERT_EQ(skins.size(), Scriptable::SkinData::Instance()->skins.size());
    // The choice is random, so one draw could be right by luck; twenty make a wrongly offered
    // owned skin likely to show up.
    for (int draw = 0; draw < 20; ++draw) {
        menu->RandomSkin();
        const std::string& shown = skins[menu->currentSkinIndex()];
        EXPECT_FALSE(UserDataController::IsSkinUnlock(shown)) << shown;
        EXPECT_EQ(Skin(*menu->red), shown + "_1");
        EXPECT_EQ(Skin(*menu->blue), shown + "_2");
    }
    // With no locked skin left to advertise, the draw has to fall back to the selected skin, which
    // is set to a known one below.
    for (const std::string& skin : skins) UserDataController::UnlockSkin(skin);
    UserDataController::UpdateSelectedSkin("4");
    menu->RandomSkin();
    EXPECT_EQ(skins[menu->currentSkinIndex()], "4");
    EXPECT_EQ(Skin(*menu->red), "4_1");
}

TEST_F(MenuTest, TheCarouselWrapsBothWaysAndOffersATrialOnlyForLockedSkins) {
    OpenMenu();
    const int count = static_cast<int>(menu->totalSkins().size());
    // Owning the last skin gives the carousel a locked skin at 1 and owned ones on both sides of
    // the wrap. The taps then walk 1, 0, count - 1, 0, 1, and the trial button must go away and
    // come back on the way.
    UserDataController::UnlockSkin(menu->totalSkins()[count - 1]);
    while (menu->currentSkinIndex() != 1) menu->NextSkin();
    EXPECT_TRUE(menu->trySkinButton->gameObject().activeSelf());  // skin 1 is locked

    Tap(*menu->prevButton);
    EXPECT_EQ(menu->currentSkinIndex(), 0);
    EXPECT_EQ(Skin(*menu->red), "0_1");
    EXPECT_FALSE(menu->trySkinButton->gameObject().activeSelf());  // everyone owns skin 0
    Tap(*menu->prevButton);
    EXPECT_EQ(menu->currentSkinIndex(), count - 1);  // back from the first: the last
    EXPECT_FALSE(menu->trySkinButton->gameObject().activeSelf());
    Tap(*menu->nextButton);
    EXPECT_EQ(menu->currentSkinIndex(), 0);  // on from the last: the first
    Tap(*menu->nextButton);
    EXPECT_EQ(menu->currentSkinIndex(), 1);
    EXPECT_EQ(Skin(*menu->blue), menu->totalSkins()[1] + "_2");
    EXPECT_TRUE(menu->trySkinButton->gameObject().activeSelf());
    for (BallAnimationMenu* ball : {menu->red.Get(), menu->blue.Get()}) {
        EXPECT_NE(Playing(*ball, 0), "");  // the idle starts again after every change of skin
    }
}

// How the viewer treats the ad, and whether the trial is expected to start as a result.
struct TrialCase {
    const char* name;
    AdViewerPolicy policy;
    bool tried;
};

class MenuTrialTest : public MenuTest, public testing::WithParamInterface<TrialCase> {};

// The menu opens on a random skin, so the test steps forward until "6" is shown; the carousel
// wraps, so any starting point gets there.
TEST_P(MenuTrialTest, AWatchedAdStartsTheCurrentLevelInTheShownSkinOtherwiseNothingChanges) {
    const TrialCase& c = GetParam();
    // A level other than the first, so that loading "Level 3" proves the stored level was used.
    ReachLevel(3);
    OpenMenu(c.policy);
    while (menu->totalSkins()[menu->currentSkinIndex()] != "6") menu->NextSkin();

    Tap(*menu->trySkinButton);
    Seconds(AD_TIME);
    if (c.tried) {
        // The trial is recorded as a demo skin, and while it is set GetSelectedSkin answers with
        // it, although the test never unlocked or selected "6".
        EXPECT_EQ(UserDataController::GetUserInfo().demoSkin, "6");
        EXPECT_EQ(UserDataController::GetSelectedSkin(), "6");
        EXPECT_EQ(Scene(), "Level 3");
    } else {
        EXPECT_FALSE(UserDataController::IsDemoSkin());
        EXPECT_EQ(Scene(), "Menu");
    }
}

// The three cases without a reward fail at different points, yet must all leave the player in the
// menu with no demo skin.
INSTANTIATE_TEST_SUITE_P(Menu, MenuTrialTest,
                         testing::Values(TrialCase{"Watched", AdViewerPolicy::Watch, true},
                                         TrialCase{"ClosedEarly", AdViewerPolicy::CloseEarly, false},
                                         TrialCase{"NotReady", AdViewerPolicy::NotReady, false},
                                         TrialCase{"Offline", AdViewerPolicy::Offline, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, FreeHeartsComeThroughTheConfirmationWhichGrantsThemOnClose) {
    OpenMenu();
    // Hearts are compared with this starting total, so the test does not depend on how many lives
    // a new record holds.
    const int64_t before = UserDataController::GetTotalLife();
    Tap(*menu->heartAdButton2);
    Seconds(AD_TIME);
    PurchaseSuccessPopup* popup = popups->purchaseSuccessPopup.Get();
    ASSERT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->type(), PurchaseSuccessPopup::PurchaseType::FreeLife);
    EXPECT_EQ(popup->lifeValueText->text, "+3");
    EXPECT_TRUE(popup->lifeValue->activeSelf());
    EXPECT_FALSE(popup->coinValue->activeSelf());
    EXPECT_EQ(UserDataController::GetTotalLife(), before);  // nothing until the player takes it

    Seconds(0.6f);
    Tap(*popup->closeButton);
    Tap(*popup->closeButton);  // a second tap during the close animation grants nothing more
    // Exactly one grant: if the second tap counted too, the total would be before + 6.
    EXPECT_EQ(UserDataController::GetTotalLife(), before + 3);
    Seconds(2.5f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(menu->heartAdButton2->gameObject().activeSelf(), true);
}

TEST_F(MenuTest, FreeHeartsWithoutAWatchedAdOpenNothing) {
    OpenMenu(AdViewerPolicy::CloseEarly);
    Tap(*menu->heartAdButton2);
    Seconds(AD_TIME);
    // The confirmation is what hands out the hearts in the menu, so keeping it closed means that
    // nothing is granted.
    EXPECT_FALSE(popups->purchaseSuccessPopup->gameObject().activeSelf());
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(MenuTest, FreeHeartsWatchedWhileTheMenuGivesWayToTheLevelStillArrive) {
    OpenMenu();
    const int64_t before = UserDataController::GetTotalLife();
    // Loading waits for START_DELAY, so the menu is still there for the tap on the heart button
    // that follows. The ad manager was marked persistent in OpenMenu and outlives the change of
    // scene.
    Tap(*menu->startButton);  // the level loads while the ad plays
    Tap(*menu->heartAdButton2);
    Seconds(AD_TIME);
    ASSERT_EQ(Scene(), "Level 1");
    // No confirmation was closed this time, since its menu has gone, so the hearts must have been
    // added directly.
    EXPECT_EQ(UserDataController::GetTotalLife(), before + 3);
}

TEST_F(MenuTest, StartLoadsTheStoredLevelAfterAMoment) {
    ReachLevel(4);
    OpenMenu();
    Tap(*menu->startButton);
    // A tap takes two frames, and the menu must still be up after them; the level comes only once
    // the delay has passed.
    EXPECT_EQ(Scene(), "Menu");
    Seconds(UIController::MenuScene::START_DELAY);
    EXPECT_EQ(Scene(), "Level 4");
}

TEST_F(MenuTest, StartBeyondTheLastLevelSaysMoreLevelsAreComing) {
    // The first level with no scene: past the test's stand-ins and the levels that ship.
    int beyond = LEVELS + 1;
    while (Engine::SceneManager::HasScene("Level " + std::to_string(beyond))) ++beyond;
    // The level and the two flags below are all set before OpenMenu, because the entry sequence
    // decides in its first frames which popups to open.
    ReachLevel(beyond);
    UserDataController::Spin(true);  // the free spin is used: the lucky wheel does not open over the menu
    UIController::MenuScene::firstTime = true;  // the daily gift has already opened by itself in this run
    OpenMenu();
    Tap(*menu->startButton);
    Seconds(UIController::MenuScene::START_DELAY + 0.5f);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_TRUE(popups->notificationPopup->gameObject().activeSelf());
}

}  // namespace
}  // namespace UITest

namespace UITest {
namespace {

// Every button the menu shows can be tapped where it is drawn: no button lies over another (the trial
// button once sat half under the skins button).
TEST_F(MenuTest, TheMenusButtonsDoNotCoverEachOther) {
    OpenMenu();
    // The trial button shows only for a locked skin. Without this check the test could pass with
    // that button missing from the comparison.
    ASSERT_TRUE(menu->trySkinButton->gameObject().activeInHierarchy()) << "a locked skin is offered for a trial";
    std::vector<std::pair<std::string, Engine::Rect>> shown;
    for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
        for (Engine::Button* button : root->GetComponentsInChildren<Engine::Button>()) {
            auto* rect = button->gameObject().GetComponent<Engine::RectTransform>();
            // The layout is brought up to date before the rectangle is read, as Tap does;
            // otherwise the position might not be the one drawn.
            rect->ApplyLayout();
            shown.emplace_back(button->gameObject().name, rect->ScreenRect());
        }
    }
    // Guards against an empty pass: with few or no buttons collected, the loops below would have
    // almost nothing to compare.
    ASSERT_GE(shown.size(), 8u);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 compares each pair once and no button with itself; eight buttons make
        // 28 pairs.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Engine::Rect& a = shown[i].second;
            const Engine::Rect& b = shown[j].second;
            // Two rectangles overlap when they do so on both axes. The comparisons are strict, so
            // buttons that merely touch are fine: one spanning x 0 to 10 and another starting at
            // 10 do not overlap.
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << shown[i].first << " and " << shown[j].first;
        }
    }
}

TEST_F(MenuTest, TheMenuContentIsWiredUnderTheNamesScriptsUse) {
    // No frame is run, so the wiring is checked as it was loaded, before the entry sequence can
    // change anything.
    OpenMenu(Engine::AdViewerPolicy::Watch, false);
    Engine::Scene& scene = Engine::SceneManager::ActiveScene();
    const std::pair<const char*, Engine::Button*> buttons[] = {
        {"StartButton", menu->startButton.Get()},     {"PrevButton", menu->prevButton.Get()},
        {"NextButton", menu->nextButton.Get()},       {"TrySkinButton", menu->trySkinButton.Get()},
        {"HeartAdButton2", menu->heartAdButton2.Get()}, {"HeartAdButton", menu->heartAdButton.Get()}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->gameObject().name, name);
        // Looking up the name must lead to the very object the menu refers to, so a second object
        // of the same name found first would fail here.
        EXPECT_EQ(scene.Find(name), &button->gameObject());
    }
    EXPECT_TRUE(menu->bottomRight && menu->topRight && menu->heartValueText && menu->red && menu->blue);

    // The popups are reached through the controller's references and not by a scene lookup, and
    // their inner buttons are checked by name in the same way.
    auto* win = popups->winPopup.Get();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->gameObject().name, "WinPopup");
    EXPECT_EQ(win->homeButton->gameObject().name, "HomeButton");
    EXPECT_EQ(win->x2CoinButton->gameObject().name, "X2CoinButton");
    EXPECT_EQ(win->nextLevelButton->gameObject().name, "NextLevelButton");
    EXPECT_TRUE(win->levelText && win->nextLevelText && win->coinText && win->doubleCoinText && win->ribbon);
    EXPECT_EQ(popups->purchaseSuccessPopup->gameObject().name, "PurchaseSuccessPopup");
    EXPECT_EQ(popups->purchaseSuccessPopup->closeButton->gameObject().name, "CloseButton");
    auto* twice = popups->purchaseSuccessPopupWithDoubleValue.Get();
    EXPECT_EQ(twice->gameObject().name, "PurchaseSuccessPopupWithDoubleValue");
    EXPECT_EQ(twice->closeButton->gameObject().name, "CloseButton");
    EXPECT_EQ(twice->doubleButton->gameObject().name, "DoubleButton");
    EXPECT_NE(popups->notificationPopup.Get(), nullptr);

    // The firework is heard through its own player and clears itself away.
    Engine::GameObject* firework = win->firework.Instantiate(nullptr, {0, 4, 100});
    ASSERT_NE(firework, nullptr);
    auto* audio = firework->GetComponentInChildren<Sound::SimpleAudio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->Source()->clip(), nullptr);
    // The raw pointer must not be used once the object is destroyed. This reference turns null at
    // that point, which lets the last check see that the firework has removed itself.
    Engine::Ref<Engine::GameObject> weak = firework->SelfRef();
    Seconds(3.0f);
    EXPECT_EQ(weak.Get(), nullptr);
}

}  // namespace
}  // namespace UITest
