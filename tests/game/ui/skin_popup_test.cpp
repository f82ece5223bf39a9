// The wardrobe: its shop's rising price and random purchase, the rescue tab's conditions and get-it ad, the
// trial through an ad, and the not-enough-coins offer; every grant happens once and only for a watched ad.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/key.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ui/ball_animation_menu.h"
#include "game/ui/coin_controller.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/not_enough_coin_popup.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/skins/purchase_skin_tab.h"
#include "game/ui/skins/rescue_skin_tab.h"
#include "game/ui/skins/skin_item.h"
#include "game/ui/skins/skin_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::PurchaseSkinTab;
using UIController::RescueSkinTab;
using UIController::SkinBoard;
using UIController::SkinItem;
using UIController::SkinPopup;
using UserDataModel::UserDataController;

// Drives the wardrobe popup with simulated taps and key presses, then checks both its widgets and
// the player record. Typically a test puts coins, level and owned skins into the record, calls
// Open(), then Shop() or Rescue() to select a tab, and Pick() to choose a tile, which decides the
// buttons shown. The waits cover the popup animation, the shuffle or the ad; a check made sooner
// would see the state before the grant. The record is reached through static calls, so helpers and
// popups share one state.
const char* const PURCHASE_SKINS[] = {"11", "12", "13", "14", "15", "16", "17", "18", "19"};

// UpdateLevel is handed the current level each time and moves the record on by one win: from level
// 1 to 4 it runs with 1, 2 and 3. A record already at or past the level is left alone.
void ReachLevel(int level) {
    while (UserDataController::GetCurrentLevel() < level) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
}

// UpdateCoin adds to the balance, so the difference is passed: with 300 coins held, SetCoins(5000)
// adds 4700.
void SetCoins(int64_t coins) { UserDataController::UpdateCoin(coins - UserDataController::GetCurrentCoin()); }

// False for a missing button too, and for one whose own object is active under an inactive parent,
// such as a hidden tab.
bool Shown(Engine::Button* button) { return button && button->gameObject().activeInHierarchy(); }

class SkinPopupTest : public MenuTest {
protected:
    // The extra 0.1 s lets the opening animation finish, so that the taps that follow meet a popup
    // at rest.
    SkinPopup& Open(AdViewerPolicy policy = AdViewerPolicy::Watch) {
        OpenMenu(policy);
        popups->ShowSkinPopup();
        Seconds(SkinPopup::DURATION + 0.1f);
        return *popups->skinPopup;
    }
    // Sends a press and a release at the rectangle's centre, each followed by a frame so the input
    // is processed before the next event. The layout is applied first, or the centre could be read
    // from a stale position.
    void TapRect(Engine::RectTransform& rect) {
        rect.ApplyLayout();
        const Engine::Vec2 at = rect.ScreenCenter();
        Engine::Input::SimulatePointerDown(0, at);
        Frames(1);
        Engine::Input::SimulatePointerUp(0, at);
        Frames(1);
    }
    template <class C>
    void TapOn(C& component) { TapRect(*component.gameObject().template GetComponent<Engine::RectTransform>()); }

    // Selects the tab by its toggle before returning it. The cast to a reference throws
    // std::bad_cast if the tab is of another type, so a wrongly wired popup fails here.
    PurchaseSkinTab& Shop() {
        TapOn(*popups->skinPopup->purchaseToggle);
        return dynamic_cast<PurchaseSkinTab&>(*popups->skinPopup->purchaseTab);
    }
    RescueSkinTab& Rescue() {
        TapOn(*popups->skinPopup->rescueToggle);
        return dynamic_cast<RescueSkinTab&>(*popups->skinPopup->rescueTab);
    }
    // ASSERT_NE needs a void function and returns from Pick alone: the calling test carries on
    // after a missing tile, already marked as failed.
    void Pick(SkinBoard& board, const std::string& skin) {
        SkinItem* item = board.FindItem(skin);
        ASSERT_NE(item, nullptr) << skin;
        TapOn(*item);
    }
    // The whole purchase: the shuffle, then the announcement.
    static constexpr float PURCHASE_TIME = (PurchaseSkinTab::SHUFFLE_STEPS + 1) * PurchaseSkinTab::SHUFFLE_STEP + 0.2f;
};

TEST_F(SkinPopupTest, TheShopChargesBaseValuePlusAStepPerSkinBoughtAndTheNextPriceRises) {
    UserDataController::BoughtSkin("11");
    UserDataController::BoughtSkin("11");  // two purchases counted, one skin owned
    SetCoins(5000);
    Open();
    PurchaseSkinTab& shop = Shop();
    // The price is 1000 plus 500 for each counted purchase, so two purchases give 1000 + 2 * 500 =
    // 2000, though they brought a single skin.
    EXPECT_EQ(shop.currentValue(), 2000);
    EXPECT_EQ(shop.coinValue->text, "2000");
    Pick(shop, "12");
    ASSERT_TRUE(Shown(shop.unlockButton.Get()));
    TapOn(*shop.unlockButton);
    TapOn(*shop.unlockButton);  // a second tap during the shuffle buys nothing
    Seconds(PURCHASE_TIME);

    // One charge of 2000 leaves 3000; had the second tap bought as well, at 2500, only 500 would
    // be left.
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 3000);
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 3);
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins().size(), 3u);
    // The prize is random, so it is read back as the newest entry of the unlock list and the later
    // checks compare with it. It need not be the picked tile, 12.
    const std::string prize = UserDataController::GetTotalUnlockSKins().back();
    EXPECT_NE(prize, "11");
    EXPECT_EQ(UserDataController::GetSelectedSkin(), prize);
    EXPECT_EQ(shop.currentValue(), 2500);
    EXPECT_EQ(shop.coinValue->text, "2500");
    EXPECT_FALSE(Shown(shop.unlockButton.Get()));  // the prize is picked, and owned
    EXPECT_EQ(shop.Item()->skinName, prize);
    EXPECT_EQ(popups->TopPopup(), popups->congratsPopup.Get());
    EXPECT_EQ(popups->congratsPopup->shownSkin(), prize);
}

TEST_F(SkinPopupTest, WithOneShopSkinLeftThereIsNoShuffleAndTheLastOneIsSoldWhicheverTileIsPicked) {
    for (const char* skin : PURCHASE_SKINS) {
        // UnlockSkin gives a skin without counting a purchase, so the price stays at 1000 and the
        // coins set below pay for exactly one.
        if (std::string(skin) != "17") UserDataController::UnlockSkin(skin);
    }
    SetCoins(1000);
    Open();
    PurchaseSkinTab& shop = Shop();
    Pick(shop, "17");
    TapOn(*shop.unlockButton);
    EXPECT_TRUE(UserDataController::IsSkinUnlock("17"));  // at once
    Seconds(PurchaseSkinTab::SHUFFLE_STEP + 0.1f);
    EXPECT_EQ(popups->congratsPopup->shownSkin(), "17");
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
    EXPECT_TRUE(shop.isUnlockAll());
    for (const char* skin : PURCHASE_SKINS) {
        // The toggle is switched directly instead of by a tap. With the shop sold out, no picked
        // tile may bring the buy button back.
        shop.FindItem(skin)->toggle->SetIsOn(true);
        EXPECT_FALSE(Shown(shop.unlockButton.Get())) << skin;
    }
}

TEST_F(SkinPopupTest, TooFewCoinsOpenTheOfferWhoseWatchedAdBringsTheFreeCoinsThenTheSkinCanBeBought) {
    SetCoins(300);
    Open();
    PurchaseSkinTab& shop = Shop();
    Pick(shop, "13");
    TapOn(*shop.unlockButton);
    Frames(2);
    UIController::NotEnoughCoinPopup& offer = *popups->notEnoughCoinPopup;
    ASSERT_EQ(popups->TopPopup(), &offer);
    EXPECT_EQ(offer.adValue->text, "2000");
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 0);
    Seconds(SkinPopup::DURATION);
    TapOn(*offer.adButton);
    Seconds(AD_TIME);
    ASSERT_TRUE(popups->purchaseSuccessPopup->gameObject().activeSelf());
    EXPECT_TRUE(offer.IsClosing() || !offer.gameObject().activeSelf());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 300);  // granted by the confirmation
    Seconds(SkinPopup::DURATION);
    TapOn(*popups->purchaseSuccessPopup->closeButton);
    // The balance is read after the coins have flown to the counter and been counted up: 300 +
    // 2000 = 2300.
    Seconds(UIController::CoinController::FLY_DURATION + UIController::CoinController::COUNT_DURATION + 0.2f);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 2300);
    EXPECT_FALSE(offer.gameObject().activeSelf());

    // Tile 13 is still picked under the closed popups, so the same button now buys: 2300 - 1000 =
    // 1300.
    TapOn(*shop.unlockButton);
    Seconds(PURCHASE_TIME);
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 1);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 1300);
}

class NotEnoughCoinAdTest : public SkinPopupTest, public testing::WithParamInterface<AdViewerPolicy> {};

TEST_P(NotEnoughCoinAdTest, AnAdNotWatchedLeavesTheOfferOpenAndGrantsNothing) {
    SetCoins(300);
    Open(GetParam());
    popups->ShowNotEnoughCoinPopup();
    Seconds(SkinPopup::DURATION);
    TapOn(*popups->notEnoughCoinPopup->adButton);
    // The second beyond the ad's time would expose a grant that came late.
    Seconds(AD_TIME + 1.0f);
    EXPECT_FALSE(popups->purchaseSuccessPopup->gameObject().activeSelf());
    EXPECT_TRUE(popups->notEnoughCoinPopup->gameObject().activeSelf());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 300);
}

INSTANTIATE_TEST_SUITE_P(Menu, NotEnoughCoinAdTest, testing::Values(AdViewerPolicy::CloseEarly, AdViewerPolicy::NotReady));

struct LevelCase {
    int storedLevel;
    bool byLevel;  // "UNLOCK AT LV." shown, else get-it
};

class RescueLevelTest : public SkinPopupTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(RescueLevelTest, ALevelSkinShowsItsLevelUntilItIsReachedAndThenTheGetItAd) {
    ReachLevel(GetParam().storedLevel);
    Open();
    RescueSkinTab& rescue = Rescue();
    Pick(rescue, "4");  // rescued at level 15
    EXPECT_EQ(Shown(rescue.unlockByLevelButton.Get()), GetParam().byLevel);
    EXPECT_EQ(Shown(rescue.tryNowButton.Get()), GetParam().byLevel);
    EXPECT_EQ(Shown(rescue.getItButton.Get()), !GetParam().byLevel);
    if (GetParam().byLevel) {
        EXPECT_EQ(rescue.levelTxt->text, "UNLOCK AT LV.15");
    }
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "0");  // a locked skin is only previewed
    EXPECT_EQ(popups->skinPopup->previewSkin(), "4");
}

// The rows sit on both sides of the skin's level 15: at 14 the label shows, at 15 itself the ad is
// offered already.
INSTANTIATE_TEST_SUITE_P(Menu, RescueLevelTest, testing::Values(LevelCase{14, true}, LevelCase{15, false}, LevelCase{16, false}));

TEST_F(SkinPopupTest, ASpinSkinIsSpinOnlyUntilOfferedAndThenTheWatchedGetItAdGrantsItOnce) {
    Open();
    RescueSkinTab& rescue = Rescue();
    Pick(rescue, "7");
    EXPECT_TRUE(Shown(rescue.spinOnlyButton.Get()));
    EXPECT_FALSE(Shown(rescue.getItButton.Get()));

    UserDataController::SetUnlockProgress("7");  // shown as a prize
    // A tab is rebuilt when selected, so going to another tab and back makes it take in the new
    // progress.
    TapOn(*popups->skinPopup->premiumToggle);
    // The rebuild keeps the same tab object, so the reference taken earlier stays valid.
    ASSERT_EQ(&Rescue(), &rescue);  // rebuilt on selection
    Pick(rescue, "7");
    ASSERT_TRUE(Shown(rescue.getItButton.Get()));
    EXPECT_FALSE(Shown(rescue.spinOnlyButton.Get()));
    EXPECT_FALSE(Shown(rescue.tryNowButton.Get()));
    TapOn(*rescue.getItButton);
    Seconds(AD_TIME);
    EXPECT_TRUE(UserDataController::IsSkinUnlock("7"));
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "7");
    EXPECT_FALSE(Shown(rescue.getItButton.Get()));
    EXPECT_TRUE(rescue.selectedObj->activeInHierarchy());
    EXPECT_EQ(popups->congratsPopup->shownSkin(), "7");
    EXPECT_EQ(popups->stack().size(), 2u);
}

TEST_F(SkinPopupTest, AGetItAdNotWatchedGrantsNothing) {
    UserDataController::SetUnlockProgress("9");
    Open(AdViewerPolicy::CloseEarly);
    RescueSkinTab& rescue = Rescue();
    Pick(rescue, "9");
    TapOn(*rescue.getItButton);
    Seconds(AD_TIME + 1.0f);
    EXPECT_FALSE(UserDataController::IsSkinUnlock("9"));
    EXPECT_EQ(popups->stack().size(), 1u);
}

TEST_F(SkinPopupTest, TappingAnOwnedSkinWearsAndSavesItAndATrialSkinIsPickedOnOpening) {
    UserDataController::UnlockSkin("1");
    UserDataController::DemoSkin("5");
    Open();
    RescueSkinTab& rescue = Rescue();
    EXPECT_EQ(rescue.Item()->skinName, "5");
    Pick(rescue, "1");
    UserDataController::ClearDemoSkin();  // behind the trial, the chosen skin was saved
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "1");
    EXPECT_TRUE(rescue.selectedObj->activeInHierarchy());
    EXPECT_FALSE(Shown(rescue.tryNowButton.Get()));
}

TEST_F(SkinPopupTest, TryItStartsTheCurrentLevelInTheSkinOnlyAfterAWatchedAd) {
    ReachLevel(4);
    Open();
    RescueSkinTab& rescue = Rescue();
    Pick(rescue, "3");
    TapOn(*rescue.tryNowButton);
    Seconds(AD_TIME);
    EXPECT_EQ(Scene(), "Level 4");
    // The trial makes the skin the selected one without unlocking it; both checks are needed to
    // tell a trial from a grant.
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "3");
    EXPECT_FALSE(UserDataController::IsSkinUnlock("3"));
}

TEST_F(SkinPopupTest, TheBackKeyClosesOnlyThePopupOnTopAndTheWardrobeRefreshesTheMenuBalls) {
    SetCoins(0);
    Open();
    PurchaseSkinTab& shop = Shop();
    Pick(shop, "15");
    TapOn(*shop.unlockButton);
    Seconds(SkinPopup::DURATION);
    ASSERT_EQ(popups->stack().size(), 2u);
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    // The offer must finish closing before the key is pressed again, as the second press is meant
    // for the wardrobe.
    Seconds(SkinPopup::DURATION + 0.1f);
    EXPECT_FALSE(popups->notEnoughCoinPopup->gameObject().activeSelf());
    EXPECT_TRUE(popups->skinPopup->gameObject().activeSelf());
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(SkinPopup::DURATION + 0.1f);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);
    EXPECT_EQ(menu->red->skeleton->skin().name, "0_1");  // the player's own skin, not the preview
}

TEST_F(SkinPopupTest, OpeningOnATabWithoutThePlayersSkinPreviewsItsFirstTileButKeepsTheWornSkin) {
    UserDataController::UnlockSkin("20");  // the premium tab's first skin, owned
    SkinPopup& popup = Open();
    SkinBoard& premium = *popup.premiumTab;
    EXPECT_EQ(premium.Item()->skinName, "20");
    EXPECT_EQ(popup.previewSkin(), "20");
    // Opening picks the first tile for the preview alone; the selection changes on a tap, even
    // though skin 20 is owned.
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "0");
    EXPECT_FALSE(premium.selectedObj->activeInHierarchy());
    // Tile 20 is already picked, so 21 is tapped first to make the next tap a real change. Skin 21
    // is not owned and so cannot be worn in between.
    Pick(premium, "21");
    Pick(premium, "20");  // a tap does make it the player's
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "20");
    EXPECT_TRUE(premium.selectedObj->activeInHierarchy());
}

}  // namespace
}  // namespace UITest
