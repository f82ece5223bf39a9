// The skin congratulation popup: a rescued skin is offered over the win popup and is the player's only after
// its rewarded ad; granted skins are announced one per OK; the back key closes only the popup on top.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/key.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/win_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::CongratsPopup;
using UserDataModel::UserDataController;

void ReachLevel(int level) {
    while (UserDataController::GetCurrentLevel() < level) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
}

bool Owns(const std::string& skin) { return UserDataController::IsSkinUnlock(skin); }

struct OfferCase {
    const char* name;
    AdViewerPolicy policy;
    bool owned;  // after the got-it tap
};

class RescuedSkinOfferTest : public MenuTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(RescuedSkinOfferTest, WinningARescueLevelOffersItsSkinOverTheWinPopupAndOnlyTheAdGrantsIt) {
    ReachLevel(3);
    UserDataController::SetLevelWin(3, 800);
    OpenMenu(GetParam().policy);
    CongratsPopup& popup = *popups->congratsPopup;
    ASSERT_EQ(popups->TopPopup(), &popup);
    ASSERT_EQ(popups->stack().size(), 2u);
    EXPECT_EQ(popups->stack()[0].Get(), popups->winPopup.Get());
    EXPECT_EQ(popup.shownSkin(), "1");
    // Opening the offer records the skin with no views yet; owning it waits for the ad.
    ASSERT_TRUE(UserDataController::IsInUnlockProgress("1"));
    EXPECT_EQ(UserDataController::GetUnlockProgress("1"), 0);
    EXPECT_FALSE(Owns("1"));
    EXPECT_TRUE(popup.gotItButton->gameObject().activeSelf());
    EXPECT_FALSE(popup.okButton->gameObject().activeSelf());

    Seconds(0.6f);
    Tap(*popup.gotItButton);
    Seconds(AD_TIME);
    EXPECT_EQ(Owns("1"), GetParam().owned);
    EXPECT_EQ(UserDataController::GetSelectedSkin(), GetParam().owned ? "1" : "0");
    EXPECT_EQ(popup.okButton->gameObject().activeSelf(), GetParam().owned);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins().size(), GetParam().owned ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Menu, RescuedSkinOfferTest,
                         testing::Values(OfferCase{"Watched", AdViewerPolicy::Watch, true},
                                         OfferCase{"ClosedEarly", AdViewerPolicy::CloseEarly, false},
                                         OfferCase{"NotReady", AdViewerPolicy::NotReady, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheSkipButtonOfAnOfferIsUsableOnlyAfterItsDelayAndLeavesTheSkinToTheRescueTab) {
    OpenMenu();
    popups->ShowCongratsPopup("7");
    CongratsPopup& popup = *popups->congratsPopup;
    auto* skip = popup.skipButton->gameObject().GetComponent<Engine::RectTransform>();
    Seconds(CongratsPopup::SKIP_DELAY - 0.2f);
    EXPECT_FLOAT_EQ(skip->transform().localScale().x, 0);
    Seconds(0.2f + CongratsPopup::SKIP_GROW);
    EXPECT_FLOAT_EQ(skip->transform().localScale().x, 1);
    Tap(*popup.skipButton);
    Seconds(CongratsPopup::DURATION + 0.1f);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_FALSE(Owns("7"));
    EXPECT_TRUE(UserDataController::IsInUnlockProgress("7"));
}

TEST_F(MenuTest, AnnouncedSkinsAreShownOnePerOkAndTheLastOkCloses) {
    OpenMenu();
    int closed = 0;
    popups->ShowUnlockSkinsPopup({"11", "12", "13"}, [&closed] { ++closed; });
    CongratsPopup& popup = *popups->congratsPopup;
    EXPECT_FALSE(popup.gotItButton->gameObject().activeSelf());
    for (const char* skin : {"11", "12", "13"}) {
        Seconds(0.6f);
        EXPECT_TRUE(popup.gameObject().activeSelf()) << skin;
        EXPECT_EQ(popup.shownSkin(), skin);
        EXPECT_EQ(closed, 0);
        Tap(*popup.okButton);
    }
    Seconds(CongratsPopup::DURATION + 0.1f);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(closed, 1);
    // An announcement records nothing: the skins were granted by whoever announced them.
    EXPECT_FALSE(UserDataController::IsInUnlockProgress("11"));

    // A later offer in the same popup does not run the announcement's callback again.
    popups->ShowCongratsPopup("8");
    Seconds(0.6f);
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(CongratsPopup::DURATION + 0.1f);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(MenuTest, TheBackKeyClosesOnlyTheOfferAndAnAdAnsweringAfterwardsGrantsNothingTwice) {
    ReachLevel(3);
    UserDataController::SetLevelWin(3, 800);
    OpenMenu();
    CongratsPopup& popup = *popups->congratsPopup;
    Seconds(0.6f);
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(CongratsPopup::DURATION + 0.1f);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_TRUE(popups->winPopup->gameObject().activeSelf());
    EXPECT_EQ(popups->stack().size(), 1u);
    EXPECT_FALSE(Owns("1"));

    // Shown again, then re-filled as an announcement while the offer's ad plays: the late answer is ignored.
    popups->ShowCongratsPopup("1");
    Seconds(0.6f);
    Tap(*popup.gotItButton);
    popups->ShowUnlockSkinsPopup({"11"});
    Seconds(AD_TIME);
    EXPECT_FALSE(Owns("1"));
}

}  // namespace
}  // namespace UITest
