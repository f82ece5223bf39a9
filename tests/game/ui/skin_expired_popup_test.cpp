// The end of a trial: after a won level the menu opens the expiry popup while a trial skin is set. Ending
// it (close or back key) clears the trial; a coin skin can be bought at the shop's price; another level
// with the skin needs a watched ad.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/key.h"
#include "engine/ui/text.h"
#include "game/ui/ball_animation_menu.h"
#include "game/ui/coin_controller.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/not_enough_coin_popup.h"
#include "game/ui/skin_expired_popup.h"
#include "game/ui/win_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::SkinExpiredPopup;
using UserDataModel::UserDataController;

class SkinExpiredTest : public MenuTest {
protected:
    // A trial of `skin` during a won level 5 (which rescues no skin), then the menu.
    SkinExpiredPopup& AfterTrial(const std::string& skin, int64_t coins, AdViewerPolicy policy = AdViewerPolicy::Watch) {
        while (UserDataController::GetCurrentLevel() < 5) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
        UserDataController::UpdateCoin(coins - UserDataController::GetCurrentCoin());
        UserDataController::DemoSkin(skin);
        UserDataController::SetLevelWin(5, 0);
        UserDataController::Spin(true);  // the free spin is used: the lucky wheel does not open over the win popup
        OpenMenu(policy);
        Seconds(SkinExpiredPopup::DURATION + 0.1f);
        return *popups->skinExpiredPopup;
    }
    void Press(Engine::Button& button) { Tap(button); }
    static constexpr float COUNTED = UIController::CoinController::COUNT_DURATION + 0.1f;
};

TEST_F(SkinExpiredTest, ACoinSkinIsBoughtAtTheShopPriceWhichEndsTheTrialForGood) {
    UserDataController::BoughtSkin("11");
    UserDataController::BoughtSkin("11");
    SkinExpiredPopup& popup = AfterTrial("13", 2500 - 500);  // the won level adds the first-win bonus
    ASSERT_EQ(popups->TopPopup(), &popup);
    EXPECT_EQ(popups->stack().size(), 2u);  // over the win popup
    EXPECT_EQ(popup.skinName(), "13");
    EXPECT_TRUE(popup.buyByCoinButton->gameObject().activeSelf());
    EXPECT_FALSE(popup.buyByAdButton->gameObject().activeSelf());
    EXPECT_EQ(popup.coinValue->text, "2000");
    Seconds(UIController::WinPopup::CREDIT_DELAY);
    ASSERT_EQ(UserDataController::GetCurrentCoin(), 2500);

    Press(*popup.buyByCoinButton);
    Press(*popup.buyByCoinButton);  // during the close: nothing more
    Seconds(SkinExpiredPopup::DURATION + COUNTED);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 500);
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 3);
    EXPECT_TRUE(UserDataController::IsSkinUnlock("13"));
    EXPECT_FALSE(UserDataController::IsDemoSkin());
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "13");
    EXPECT_EQ(popups->congratsPopup->shownSkin(), "13");
    EXPECT_FALSE(popup.gameObject().activeSelf());

    UserDataController::SetLevelWin(5, 0);  // the next won level: no expiry any more
    OpenMenu();
    EXPECT_FALSE(popups->skinExpiredPopup->gameObject().activeSelf());
}

TEST_F(SkinExpiredTest, ANonCoinSkinOffersOnlyEndAndTry) {
    SkinExpiredPopup& popup = AfterTrial("7", 5000);
    EXPECT_FALSE(popup.buyByCoinButton->gameObject().activeSelf());
    EXPECT_TRUE(popup.tryButton->gameObject().activeSelf());
    EXPECT_TRUE(popup.closeButton->gameObject().activeSelf());
}

struct EndCase {
    const char* name;
    bool backKey;
};

class SkinExpiredEndTest : public SkinExpiredTest, public testing::WithParamInterface<EndCase> {};

TEST_P(SkinExpiredEndTest, EndingTheTrialClearsItAndTheBallsWearThePlayersSkinAgain) {
    SkinExpiredPopup& popup = AfterTrial("13", 5000);
    if (GetParam().backKey) {
        Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    } else {
        Press(*popup.closeButton);
    }
    Seconds(SkinExpiredPopup::DURATION + 0.1f);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_TRUE(popups->winPopup->gameObject().activeSelf());  // only the top popup closed
    EXPECT_FALSE(UserDataController::IsDemoSkin());
    EXPECT_FALSE(UserDataController::IsSkinUnlock("13"));
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 0);
    EXPECT_EQ(menu->red->skeleton->skin().name, "0_1");
    EXPECT_EQ(menu->blue->skeleton->skin().name, "0_2");
}

INSTANTIATE_TEST_SUITE_P(Menu, SkinExpiredEndTest, testing::Values(EndCase{"CloseButton", false}, EndCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TryCase {
    const char* name;
    AdViewerPolicy policy;
    const char* scene;
};

class SkinExpiredTryTest : public SkinExpiredTest, public testing::WithParamInterface<TryCase> {};

TEST_P(SkinExpiredTryTest, AnotherLevelWithTheSkinNeedsAWatchedAd) {
    SkinExpiredPopup& popup = AfterTrial("13", 0, GetParam().policy);
    Press(*popup.tryButton);
    Seconds(AD_TIME + 1.0f);
    EXPECT_EQ(Scene(), GetParam().scene);
    EXPECT_EQ(UserDataController::GetSelectedSkin(), "13");  // the trial stays set either way
}

INSTANTIATE_TEST_SUITE_P(Menu, SkinExpiredTryTest,
                         testing::Values(TryCase{"Watched", AdViewerPolicy::Watch, "Level 6"},
                                         TryCase{"ClosedEarly", AdViewerPolicy::CloseEarly, "Menu"},
                                         TryCase{"NotReady", AdViewerPolicy::NotReady, "Menu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinExpiredTest, TooFewCoinsOpenTheOfferAndBuyNothing) {
    SkinExpiredPopup& popup = AfterTrial("13", 0);
    Seconds(UIController::WinPopup::CREDIT_DELAY);
    Press(*popup.buyByCoinButton);
    Frames(2);
    EXPECT_EQ(popups->TopPopup(), popups->notEnoughCoinPopup.Get());
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_TRUE(UserDataController::IsDemoSkin());
    EXPECT_EQ(UserDataController::GetBoughSkinNumber(), 0);
}

}  // namespace
}  // namespace UITest
