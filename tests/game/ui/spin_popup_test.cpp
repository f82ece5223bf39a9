// The lucky wheel in the real menu: the first spin lands on the first prize, the free spin keeps to its
// cooldown on the wall clock, ad spins work at any time and only a watched ad spins, a turning wheel cannot
// be spun again, and skin prizes the player owns are paid in coins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/services/custom_notification.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/lucky_spin_button.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "game/ui/spin_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using Engine::Clock;
using Engine::DateTime;
using UIController::SpinPopup;
using UserDataModel::UserDataController;

// Runs the lucky wheel in the menu against a wall clock pinned to MORNING, and checks its buttons,
// the prize popup and the player record. Two times are in play: frames run by Seconds() turn the
// wheel and play the ad, while the cooldown follows the pinned clock, which moves only when a test
// calls SetFixed again. A spin recorded before the clock is moved therefore counts as made at
// 9:00. Tests open the menu, then the wheel with OpenWheel(), and look for the prize after
// WaitForWheel().
const DateTime MORNING(2026, 12, 25, 9, 0);

// The hours come from the config, and the fixed times in the tests rely on them being 8: a spin at
// 9:00 is free again at 17:00.
double CooldownSeconds() { return GamePlay::Config::FREE_SPIN_COOLDOWN_HOURS * 3600.0; }

class SpinPopupTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Clock::SetFixed(MORNING);
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The pinned clock is global, so later suites would inherit a stopped clock without this;
        // it is released after the menu is torn down.
        Clock::UseSystem();
    }

    // Goes in through the menu's own button, so OpenMenu must have been called. The wait lets the
    // popup finish opening before its buttons are tapped.
    SpinPopup& OpenWheel() {
        Tap(*menu->luckyButton);
        Seconds(SpinPopup::DURATION + 0.1f);
        return *popups->spinPopup;
    }
    bool Badge() { return UIController::LuckySpinButton::Instance()->noticeObj->activeSelf(); }
    void WaitForWheel() { Seconds(SpinPopup::SPIN_SECONDS + 0.2f); }
};

TEST_F(SpinPopupTest, TheFirstFreeSpinLandsOnTheFirstPrizeWithATickPerSegmentPassed) {
    OpenMenu();
    EXPECT_TRUE(Badge());
    SpinPopup& wheel = OpenWheel();
    // Eight segments are 45 degrees each, and the tick count rests on that: 3712.5 / 45 = 82.5, so
    // 82 whole segments pass.
    ASSERT_EQ(wheel.itemList().size(), 8u);
    Tap(*wheel.freeSpinButton);
    EXPECT_TRUE(wheel.isSpinning());
    // The count, the time and the badge change when the spin starts, not when the wheel stops.
    EXPECT_EQ(UserDataController::GetTotalSpin(), 1);
    EXPECT_EQ(UserDataController::GetLastSpinTime(), MORNING);
    EXPECT_FALSE(Badge());
    WaitForWheel();
    EXPECT_FALSE(wheel.isSpinning());
    const int first = wheel.data->FirstRewardIndex();
    EXPECT_EQ(wheel.lastIndex(), first);
    // From rest the wheel turns ten whole turns plus the way to the prize, 3712.5 degrees: 82 segments pass.
    EXPECT_EQ(wheel.tickCount(), 82);
    // It rests with the prize straight up, under the pointer.
    const float angle = wheel.rollObj->transform().localRotation() + SpinPopup::FIRST_SEGMENT_ANGLE +
                        SpinPopup::SEGMENT_ANGLE * static_cast<float>(first);
    // fmod keeps the sign of its first argument, so ten turns are added first: -270 becomes 3330,
    // and 3330 - 9 * 360 = 90.
    EXPECT_NEAR(std::fmod(angle + 3600.0f, 360.0f), 90.0f, 0.01f);
    // The shipped first prize is skin 7: the congratulation popup offers it.
    ASSERT_TRUE(popups->congratsPopup->gameObject().activeSelf());
    EXPECT_EQ(popups->congratsPopup->shownSkin(), "7");
}

TEST_F(SpinPopupTest, AFreeSpinSetsTheFreeSpinReminderForWhenTheNextOneIsDue) {
    auto service = std::make_shared<Engine::DesktopNotifications>();
    Engine::LocalNotifications::Set(service);
    Engine::GameObject* services = Engine::GameObject::Create("Services");
    auto* reminders = services->AddComponent<Notification::CustomNotification>();
    // Opening the menu loads a scene, and an object that is not persistent would go with the old
    // one, taking the reminders with it.
    Engine::SceneManager::MarkPersistent(*services);
    OpenMenu(AdViewerPolicy::Watch);
    auto spinReminders = [&] {
        int n = 0;
        for (const auto& r : reminders->listNotifications()) n += r.group == "ReminderChannel";
        return n;
    };
    SpinPopup& wheel = OpenWheel();
    EXPECT_EQ(spinReminders(), 0);
    Tap(*wheel.freeSpinButton);
    ASSERT_TRUE(wheel.isSpinning());
    ASSERT_EQ(spinReminders(), 1);
    for (const auto& r : reminders->listNotifications()) {
        if (r.group == "ReminderChannel") {
            EXPECT_EQ(r.deliveryTime, DateTime(2026, 12, 25, 17, 0));
        }
    }
    WaitForWheel();
    // The component is destroyed, with a frame to carry that out, while the service is still set;
    // removing the service first would leave the component without it.
    Engine::Destroy(services);
    Frames(1);
    Engine::LocalNotifications::Set(nullptr);
}

TEST_F(SpinPopupTest, ASecondFreeSpinIsRefusedAMinuteBeforeTheCooldownEndsAndAllowedAMinuteAfter) {
    // Recorded while the clock still reads 9:00, which starts the cooldown; the next line moves
    // the clock to 16:59.
    UserDataController::Spin(true);
    Clock::SetFixed(MORNING.AddSeconds(CooldownSeconds() - 60));
    OpenMenu();
    EXPECT_FALSE(Badge());
    SpinPopup& wheel = OpenWheel();
    EXPECT_FALSE(wheel.freeSpinButton->interactable);
    EXPECT_TRUE(wheel.timeRemain->gameObject().activeSelf());
    EXPECT_EQ(wheel.timeRemain->text, "00:01:00");
    Tap(*wheel.freeSpinButton);
    // Even a button that still looked ready does not spin before the cooldown has passed.
    wheel.OnFreeSpinButtonClick();
    EXPECT_FALSE(wheel.isSpinning());
    EXPECT_EQ(UserDataController::GetTotalSpin(), 1);
    EXPECT_EQ(UserDataController::GetLastSpinTime(), MORNING);

    Clock::SetFixed(MORNING.AddSeconds(CooldownSeconds() + 60));
    Seconds(1.1f);  // the once-a-second countdown and badge notice it
    EXPECT_TRUE(wheel.freeSpinButton->interactable);
    EXPECT_FALSE(wheel.timeRemain->gameObject().activeSelf());
    EXPECT_TRUE(Badge());
    Tap(*wheel.freeSpinButton);
    EXPECT_TRUE(wheel.isSpinning());
    EXPECT_EQ(UserDataController::GetTotalSpin(), 2);
    // The new cooldown counts from this spin at 17:01, not from the moment the old one ended.
    EXPECT_EQ(UserDataController::GetLastSpinTime(), MORNING.AddSeconds(CooldownSeconds() + 60));
    EXPECT_FALSE(Badge());
}

struct AdSpinCase {
    const char* name;
    AdViewerPolicy policy;
    bool spins;
};

class AdSpinTest : public SpinPopupTest, public testing::WithParamInterface<AdSpinCase> {};

TEST_P(AdSpinTest, AnAdSpinWorksDuringTheCooldownAndOnlyAWatchedAdSpins) {
    UserDataController::Spin(true);
    // The clock now reads 10:00, so seven hours of the cooldown are left and a spin can come only
    // from the ad.
    Clock::SetFixed(MORNING.AddSeconds(3600));
    OpenMenu(GetParam().policy);
    SpinPopup& wheel = OpenWheel();
    const int64_t coins = UserDataController::GetCurrentCoin();
    Tap(*wheel.adSpinButton);
    Seconds(AD_TIME);
    EXPECT_EQ(wheel.isSpinning(), GetParam().spins);
    EXPECT_EQ(UserDataController::GetTotalSpin(), GetParam().spins ? 2 : 1);
    // The free-spin clock stays where the free spin put it.
    EXPECT_EQ(UserDataController::GetLastSpinTime(), MORNING);
    EXPECT_FALSE(wheel.freeSpinButton->interactable);
    // Waited for in the refused cases too, so that a prize opened by mistake would be seen.
    WaitForWheel();
    // Unlike the first spin, this one has no set landing place, so either kind of prize popup
    // counts.
    const bool prizeShown = popups->purchaseSuccessPopupWithDoubleValue->gameObject().activeSelf() ||
                            popups->congratsPopup->gameObject().activeSelf();
    EXPECT_EQ(prizeShown, GetParam().spins);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), coins);  // the prize popup pays, not the wheel
    EXPECT_TRUE(wheel.adSpinButton->interactable);
}

// The last argument names the cases; GoogleTest accepts only letters, digits and underscores
// there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Menu, AdSpinTest,
                         testing::Values(AdSpinCase{"Watched", AdViewerPolicy::Watch, true},
                                         AdSpinCase{"ClosedEarly", AdViewerPolicy::CloseEarly, false},
                                         AdSpinCase{"NotReady", AdViewerPolicy::NotReady, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinPopupTest, ATurningWheelTakesNoSecondSpin) {
    OpenMenu(AdViewerPolicy::Watch);
    SpinPopup& wheel = OpenWheel();
    Tap(*wheel.freeSpinButton);
    ASSERT_TRUE(wheel.isSpinning());
    EXPECT_FALSE(wheel.adSpinButton->interactable);
    // Asked for anyway (a tap that slipped through): no ad, no second count, no second prize.
    wheel.OnAdSpinButtonClick();
    Seconds(AD_TIME);
    EXPECT_EQ(UserDataController::GetTotalSpin(), 1);
    WaitForWheel();
    EXPECT_EQ(popups->stack().size(), 2u);  // the wheel and one prize
    EXPECT_TRUE(wheel.adSpinButton->interactable);
}

TEST_F(SpinPopupTest, ASkinPrizeThePlayerOwnsIsPaidInCoinsAlsoWhenItBecameTheirsWhileTheWheelTurned) {
    UserDataController::UnlockSkin("8");
    OpenMenu();
    SpinPopup& wheel = OpenWheel();
    const auto& table = wheel.data->data;
    int owned = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].type == Scriptable::ItemType::Skin && table[i].value == 8) owned = static_cast<int>(i);
    }
    ASSERT_GE(owned, 0);
    EXPECT_EQ(wheel.items()[owned].type, Scriptable::ItemType::Coin);
    EXPECT_EQ(wheel.items()[owned].value, SpinPopup::OWNED_SKIN_COINS);
    EXPECT_EQ(table[owned].type, Scriptable::ItemType::Skin);  // the shipped table is left as it ships

    // The first prize, skin 7, is still a skin when the wheel starts; it becomes the player's meanwhile.
    const int first = wheel.data->FirstRewardIndex();
    ASSERT_EQ(wheel.items()[first].type, Scriptable::ItemType::Skin);
    Tap(*wheel.freeSpinButton);
    Seconds(1);
    UserDataController::UnlockSkin("7");
    WaitForWheel();
    auto& reward = *popups->purchaseSuccessPopupWithDoubleValue;
    ASSERT_TRUE(reward.gameObject().activeSelf());
    // Ownership is looked at again when the wheel stops; the item was still a skin when the spin
    // started.
    EXPECT_EQ(reward.type(), UIController::PurchaseSuccessPopup::PurchaseType::FreeCoin);
    EXPECT_EQ(reward.value(), SpinPopup::OWNED_SKIN_COINS);
    EXPECT_FALSE(popups->congratsPopup->gameObject().activeSelf());
}

TEST_F(SpinPopupTest, AWheelClosedWhileTurningStillOpensItsPrize) {
    UserDataController::UnlockSkin("7");  // the first prize then pays coins
    OpenMenu();
    SpinPopup& wheel = OpenWheel();
    Tap(*wheel.freeSpinButton);
    Seconds(1);
    Tap(*wheel.closeButton);
    Seconds(SpinPopup::DURATION + 0.1f);
    EXPECT_FALSE(wheel.gameObject().activeSelf());
    // The popup's object is inactive by now, yet the spin must run to its end and open the prize,
    // since it is already counted.
    WaitForWheel();
    auto& reward = *popups->purchaseSuccessPopupWithDoubleValue;
    ASSERT_TRUE(reward.gameObject().activeSelf());
    EXPECT_EQ(reward.value(), SpinPopup::OWNED_SKIN_COINS);
}

// The level serves both as the level reached and as the level won; spunThisMorning uses up the
// free spin at 9:00.
struct EntryCase {
    const char* name;
    int level;
    bool spunThisMorning;
    bool opens;
};

class SpinEntryTest : public SpinPopupTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(SpinEntryTest, AWinFromLevelFiveOnOpensTheWheelWhenAFreeSpinWaits) {
    while (UserDataController::GetCurrentLevel() < GetParam().level) {
        UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
    }
    if (GetParam().spunThisMorning) UserDataController::Spin(true);
    UserDataController::SetLevelWin(GetParam().level, 100);
    // The entry decision is made while the menu opens, so the win and the spin have to be in the
    // record before it.
    OpenMenu();
    EXPECT_EQ(popups->spinPopup->gameObject().activeSelf(), GetParam().opens);
}

// Level 4 is just below the threshold and 5 just on it; the last row shows that reaching it is not
// enough during the cooldown.
INSTANTIATE_TEST_SUITE_P(Menu, SpinEntryTest,
                         testing::Values(EntryCase{"Level4", 4, false, false}, EntryCase{"Level5", 5, false, true},
                                         EntryCase{"Level5CoolingDown", 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpinCountdownText, HoursMinutesAndSecondsWithinADay) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds round up, so 0.2 shows as 00:00:01 and zero appears only when no time is left;
    // negative spans are held at zero. Whole days are dropped: 25 hours reads 01:00:00.
    for (const Case& c : {Case{8 * 3600.0, "08:00:00"}, Case{8 * 3600.0 - 0.5, "08:00:00"},
                          Case{25 * 3600.0, "01:00:00"}, Case{61, "00:01:01"}, Case{0.2, "00:00:01"},
                          Case{0, "00:00:00"}, Case{-30, "00:00:00"}}) {
        EXPECT_EQ(UIController::FormatSpinCountdown(Engine::TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace UITest
