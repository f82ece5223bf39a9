// The reward confirmations of the menu: the plain one grants on close, the other doubles for a watched ad;
// each grants once per opening, and a coin reward's completion runs after the counter has finished.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/key.h"
#include "engine/ui/text.h"
#include "game/ui/coin_controller.h"
#include "game/ui/notification_popup.h"
#include "game/ui/purchase_success_popup.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using UIController::CoinController;
using UIController::PurchaseSuccessPopup;
using UIController::PurchaseSuccessPopupWithDoubleValue;
using UserDataModel::UserDataController;
using Type = PurchaseSuccessPopup::PurchaseType;

// One row of the table. `granted` is the expected gain in the currency of `type`, so it equals
// `value` when the plain reward is taken and twice that after a watched ad: 500 coins become 1000,
// 3 hearts become 6.
struct DoubleCase {
    const char* name;
    Type type;
    int64_t value;
    AdViewerPolicy policy;
    bool pressDouble;
    int64_t granted;
};

class RewardPopupTest : public MenuTest, public testing::WithParamInterface<DoubleCase> {};

TEST_P(RewardPopupTest, TheRewardIsGrantedOnceAsTakenOrDoubled) {
    const DoubleCase& c = GetParam();
    OpenMenu(c.policy);
    const int64_t coins = UserDataController::GetCurrentCoin(), lives = UserDataController::GetTotalLife();
    int completions = 0;
    popups->ShowPurchaseSuccessDoubleValue(c.type, c.value, [&completions] { ++completions; });
    // Seven times the value and no completion, so that a second call getting through would show in
    // the text, in the amount granted and as a completion that never runs.
    popups->ShowPurchaseSuccessDoubleValue(c.type, c.value * 7);  // guarded: changes nothing
    PurchaseSuccessPopupWithDoubleValue& popup = *popups->purchaseSuccessPopupWithDoubleValue;
    EXPECT_EQ(popups->stack().size(), 1u);
    const bool coin = c.type == Type::FreeCoin;
    EXPECT_EQ((coin ? popup.coinValueText : popup.lifeValueText)->text, "+" + std::to_string(c.value));
    EXPECT_EQ(popup.coinValue->activeSelf(), coin);
    EXPECT_EQ(popup.lifeValue->activeSelf(), !coin);
    Seconds(0.6f);

    if (c.pressDouble) {
        Tap(*popup.doubleButton);
        Seconds(AD_TIME);
    }
    // The branch follows what is on screen and not `c.policy`. An open notice has to be dismissed
    // first, because it lies over the reward's close button.
    if (auto* notice = popups->notificationPopup.Get(); notice->gameObject().activeSelf()) {
        EXPECT_EQ(notice->titleTxt->text, Vantor::Services::Ad::NetWorkHelper::AD_NOT_AVAILABLE_TITLE);
        Tap(*notice->xButton);  // the player dismisses the notice, the reward waits under it
        Seconds(0.6f);
    }
    // After a watched ad the popup is already closed or closing, and a tap here would be a second
    // claim. After an ad that failed it is still open, so this tap takes the undoubled value.
    if (popup.gameObject().activeSelf() && !popup.IsClosing()) Tap(*popup.closeButton);  // the plain reward
    // Covers the flight and the count with 0.6 s to spare. A shorter wait would read the counter
    // in the middle of its count and miss the completion.
    Seconds(CoinController::FLY_DURATION + CoinController::COUNT_DURATION + 0.6f);

    // Both currencies are compared as differences, so a reward paid into the wrong one fails too:
    // HeartsDoubled needs 0 more coins and 6 more lives.
    EXPECT_EQ(UserDataController::GetCurrentCoin() - coins, coin ? c.granted : 0);
    EXPECT_EQ(UserDataController::GetTotalLife() - lives, coin ? 0 : c.granted);
    EXPECT_EQ(completions, coin ? 1 : 0);  // a coin reward reports once the counter is done
    if (coin) {
        EXPECT_EQ(CoinController::Instance()->coinText->text, std::to_string(coins + c.granted));
    }
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

// The last two rows press the double button without a completed ad and must end at the plain
// value. GoogleTest builds test names from the `name` field, so each must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Menu, RewardPopupTest,
    testing::Values(DoubleCase{"CoinsTaken", Type::FreeCoin, 500, AdViewerPolicy::Watch, false, 500},
                    DoubleCase{"CoinsDoubled", Type::FreeCoin, 500, AdViewerPolicy::Watch, true, 1000},
                    DoubleCase{"HeartsDoubled", Type::FreeLife, 3, AdViewerPolicy::Watch, true, 6},
                    DoubleCase{"DoubleNotWatchedThenTaken", Type::FreeLife, 3, AdViewerPolicy::CloseEarly, true, 3},
                    DoubleCase{"DoubleNotReadyThenTaken", Type::FreeCoin, 200, AdViewerPolicy::NotReady, true, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one claim through time: the balance changes at the tap, the coins fly, the counter
// counts, and only then does the completion run. The absolute 150 holds only while the player
// starts with no coins.
TEST_F(MenuTest, ThePlainConfirmationFliesCoinsFromItsButtonAndRunsTheCompletionAfterTheCount) {
    OpenMenu();
    int completions = 0;
    std::string shownAtCompletion;
    // The counter's text is captured inside the callback, because reading it after the wait could
    // not tell whether the count had finished when the callback ran.
    popups->ShowPurchaseSuccess(Type::FreeCoin, 150, [&] {
        ++completions;
        shownAtCompletion = CoinController::Instance()->coinText->text;
    });
    PurchaseSuccessPopup& popup = *popups->purchaseSuccessPopup;
    EXPECT_EQ(popup.coinValueText->text, "+150");
    Seconds(0.6f);
    Tap(*popup.closeButton);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 150);  // stored at once
    // Read before any waiting, while the coins are in flight. It counts every child of the
    // container, so nothing but flying coins may live there.
    EXPECT_EQ(CoinController::Instance()->coinContainer->gameObject().children().size(),
              static_cast<size_t>(CoinController::FlyingCoinCount(150)));
    // The flight alone must not complete the reward; the count still has to run, and the next wait
    // crosses its end by 0.1 s.
    Seconds(CoinController::FLY_DURATION);
    EXPECT_EQ(completions, 0);
    Seconds(CoinController::COUNT_DURATION + 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shownAtCompletion, "150");
}

struct BackKeyCase {
    const char* name;
    bool withDouble;
    Type type;
};

class RewardBackKeyTest : public MenuTest, public testing::WithParamInterface<BackKeyCase> {};

TEST_P(RewardBackKeyTest, TheBackKeyTakesThePlainRewardOnce) {
    const BackKeyCase& c = GetParam();
    OpenMenu();
    const int64_t coins = UserDataController::GetCurrentCoin(), lives = UserDataController::GetTotalLife();
    int completions = 0;
    const auto done = [&completions] { ++completions; };
    if (c.withDouble) {
        popups->ShowPurchaseSuccessDoubleValue(c.type, 40, done);
    } else {
        popups->ShowPurchaseSuccess(c.type, 40, done);
    }
    Seconds(0.6f);
    // Key down and key up get a frame each, so the second pass arrives as a new press and not as a
    // key still held.
    for (int press = 0; press < 2; ++press) {  // the second press finds nothing open
        Engine::Input::SimulateKeyDown(Engine::Key::Escape);
        Frames(1);
        Engine::Input::SimulateKeyUp(Engine::Key::Escape);
        Frames(1);
    }
    Seconds(CoinController::FLY_DURATION + CoinController::COUNT_DURATION + 0.6f);

    const bool coin = c.type == Type::FreeCoin;
    EXPECT_TRUE(popups->stack().empty());
    // A second press that paid again would give 80, and a back key that took the double offer
    // would do so too.
    EXPECT_EQ(UserDataController::GetCurrentCoin() - coins, coin ? 40 : 0);
    EXPECT_EQ(UserDataController::GetTotalLife() - lives, coin ? 0 : 40);
    EXPECT_EQ(completions, coin ? 1 : 0);  // an opener's chain goes on as after the close button
}

INSTANTIATE_TEST_SUITE_P(Menu, RewardBackKeyTest,
                         testing::Values(BackKeyCase{"PlainCoins", false, Type::FreeCoin},
                                         BackKeyCase{"PlainHearts", false, Type::FreeLife},
                                         BackKeyCase{"DoubleOfferCoins", true, Type::FreeCoin},
                                         BackKeyCase{"DoubleOfferHearts", true, Type::FreeLife}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace UITest
