// The menu's reward screens from content: the daily gift's cells and claims, the gift doors' five skins and
// their ads, and the level list that replays a passed level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/player_data/skin_data.h"
#include "game/services/custom_notification.h"
#include "game/ui/congrats_popup.h"
#include "game/ui/daily_gift_popup.h"
#include "game/ui/daily_gift_popup_item.h"
#include "game/ui/gift_popup.h"
#include "game/ui/gift_popup_item.h"
#include "game/ui/mission_popup.h"
#include "game/ui/mission_popup_item.h"
#include "game/ui/purchase_success_popup_with_double_value.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using Engine::Clock;
using Engine::DateTime;
using Scriptable::DailyGiftStatus;
using UIController::GiftItem;
using UIController::MissionItem;
using UIController::MissionPopup;
using UserDataModel::UserDataController;

// Gift days are counted from this moment: 2.05 days later is 3 December, 11:12, which is day 3.
const DateTime CREATED(2026, 12, 1, 10, 0);

class RewardScreensTest : public MenuTest {
protected:
    // The clock and the stored creation date start at the same instant, so a test picks its gift
    // day by moving the clock alone. Saving puts the date into the record as well, where a reload
    // can find it.
    void SetUp() override {
        MenuTest::SetUp();
        Clock::SetFixed(CREATED);
        UserDataController::GetUserInfo().dailyRewardInfo->dateCreate = CREATED;
        UserDataController::SaveData();
    }
    // The fixed clock is global. It is released after the base teardown, which therefore still
    // runs at the test's time, and later tests do not inherit it.
    void TearDown() override {
        MenuTest::TearDown();
        Clock::UseSystem();
    }

    // Raises the stored level through UpdateLevel until it reaches `level`, and does nothing if it
    // is already there or beyond. The loop ends only because every call moves the level up.
    static void ReachLevel(int level) {
        while (UserDataController::GetCurrentLevel() < level) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
    }
    // Dismisses the reward confirmation with its plain claim and lets the reward arrive.
    void TakeReward() {
        // A confirmation must be open already. A failing ASSERT leaves only this helper, not the
        // test that called it, so the caller's later checks still run.
        auto* reward = popups->purchaseSuccessPopupWithDoubleValue.Get();
        ASSERT_TRUE(reward->gameObject().activeSelf());
        // The tap waits for the popup's opening to pass; the close button then gives the undoubled
        // value, which is why callers expect exactly the listed amount.
        Seconds(UIController::PurchaseSuccessPopupWithDoubleValue::DURATION);
        Tap(*reward->closeButton);
        Seconds(3.0f);  // the coins fly to the counter
    }
    // The names come in door order, so comparing two results also catches the same five skins in a
    // different order.
    std::vector<std::string> GiftSkins() const {
        std::vector<std::string> out;
        for (const auto& cell : popups->giftPopup->giftItems) out.push_back(cell->item().skinName);
        return out;
    }
    // Finds a cell by the level it shows, which works only for the page currently open. A miss
    // records a failure and returns the first cell, so the reference stays valid and the test can
    // run on; the list must not be empty.
    MissionItem& LevelCell(int level) {
        for (const auto& cell : popups->missionPopup->itemList) {
            if (cell->level() == level) return *cell;
        }
        ADD_FAILURE() << "level " << level << " is not on the page";
        return *popups->missionPopup->itemList.front();
    }
    // Taps through raw pointer input at the centre of the cell's rectangle. The layout is applied
    // first so that the centre is current, and a frame passes between down and up so that each is
    // seen on its own.
    void TapCell(MissionItem& cell) {
        auto* rect = cell.gameObject().GetComponent<Engine::RectTransform>();
        rect->ApplyLayout();
        const Engine::Vec2 at = rect->ScreenCenter();
        Engine::Input::SimulatePointerDown(0, at);
        Frames(1);
        Engine::Input::SimulatePointerUp(0, at);
        Frames(1);
    }
};

// --- the daily gift ---

TEST_F(RewardScreensTest, TheDailyGiftShowsClaimedWaitingAndReadyDaysAndAClaimCountsOnce) {
    // Claimed before the menu opens, so the popup has to read it from the player's data.
    UserDataController::ClaimReward(1);
    Clock::SetFixed(CREATED.AddDays(2.05));  // day 3
    OpenMenu();
    popups->ShowDailyGiftPopup();
    Seconds(0.6f);
    auto& popup = *popups->dailyGiftPopup;
    ASSERT_EQ(popup.dailyGiftItems.size(), 6u);
    // On day 3 with only day 1 claimed, the missed day 2 stays claimable beside day 3, and days 4
    // to 6 wait. Day 7 is not in this list; it has its own cell.
    const std::vector<DailyGiftStatus> expected = {DailyGiftStatus::Claimed, DailyGiftStatus::Ready,
                                                   DailyGiftStatus::Ready,   DailyGiftStatus::Wait,
                                                   DailyGiftStatus::Wait,    DailyGiftStatus::Wait};
    for (size_t i = 0; i < 6; ++i) {
        auto& cell = *popup.dailyGiftItems[i];
        EXPECT_EQ(cell.status(), expected[i]) << "day " << i + 1;
        EXPECT_EQ(cell.dayTxt->text, "DAY " + std::to_string(i + 1));
        // The three objects exclude one another: each status shows exactly one of them and hides
        // the other two.
        EXPECT_EQ(cell.claimButtonObj->activeSelf(), expected[i] == DailyGiftStatus::Ready) << "day " << i + 1;
        EXPECT_EQ(cell.claimedObj->activeSelf(), expected[i] == DailyGiftStatus::Claimed) << "day " << i + 1;
        EXPECT_EQ(cell.dayObj->activeSelf(), expected[i] == DailyGiftStatus::Wait) << "day " << i + 1;
    }
    EXPECT_EQ(popup.day7->status(), DailyGiftStatus::Wait);

    // Day 3's thousand coins: recorded at the tap, granted by the confirmation; a second tap gets nothing.
    auto& day3 = *popup.dailyGiftItems[2];
    const int64_t coins = UserDataController::GetCurrentCoin();
    Tap(*day3.claimButton);
    EXPECT_EQ(UserDataController::GetDailyRewardReceivedDay(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(popups->purchaseSuccessPopupWithDoubleValue->value(), 1000);
    // Called directly and not tapped, so the cell's own guard is tested whether or not input could
    // still reach the button under the confirmation.
    day3.ClaimReward();
    EXPECT_EQ(UserDataController::GetDailyRewardReceivedDay(), (std::vector<int32_t>{1, 3}));
    TakeReward();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), coins + 1000);
    EXPECT_EQ(day3.status(), DailyGiftStatus::Claimed);
    // Day 2 is still waiting to be claimed.
    EXPECT_EQ(popup.dailyGiftItems[1]->status(), DailyGiftStatus::Ready);
}

TEST_F(RewardScreensTest, ClaimingADaySetsTheReminderForTheNextMorningsGift) {
    // The notification backend is in place before the component that uses it is created, and is
    // taken away at the end only after that component is destroyed.
    Engine::LocalNotifications::Set(std::make_shared<Engine::DesktopNotifications>());
    Engine::GameObject* services = Engine::GameObject::Create("Services");
    auto* reminders = services->AddComponent<Notification::CustomNotification>();
    // Keeps the reminder object alive when the menu scene is loaded.
    Engine::SceneManager::MarkPersistent(*services);
    Clock::SetFixed(DateTime(2026, 12, 3, 11, 0));  // day 3, after 08:00: the reminder is for tomorrow
    OpenMenu();
    popups->ShowDailyGiftPopup();
    Seconds(0.6f);
    // Picks the delivery times of one group, so reminders of other groups do not disturb the
    // comparison. It reads through `reminders`, so it may not be called once `services` is
    // destroyed.
    auto giftReminders = [&] {
        std::vector<DateTime> at;
        for (const auto& r : reminders->listNotifications()) {
            if (r.group == "DefaultChannel") at.push_back(r.deliveryTime);
        }
        return at;
    };
    // Opening the popup alone schedules nothing; the reminder has to come from the claim.
    EXPECT_TRUE(giftReminders().empty());
    Tap(*popups->dailyGiftPopup->dailyGiftItems[0]->claimButton);
    // Exactly one entry: at 11:00 on the 3rd that day's 08:00 has passed, so the next one is the
    // 4th at 08:00. The claimed cell is day 1, so the date follows the clock and not the day
    // claimed.
    EXPECT_EQ(giftReminders(), (std::vector<DateTime>{DateTime(2026, 12, 4, 8, 0)}));
    TakeReward();
    Engine::Destroy(services);
    Frames(1);
    Engine::LocalNotifications::Set(nullptr);
}

TEST_F(RewardScreensTest, DaySevenGivesItsCoinsThenItsHeartsAndOffersItsSkin) {
    // Seven and a half days after creation is 8 December, 22:00, when day 7 can be claimed.
    Clock::SetFixed(CREATED.AddDays(7.5));
    OpenMenu();
    popups->ShowDailyGiftPopup();
    Seconds(0.6f);
    auto& day7 = *popups->dailyGiftPopup->day7;
    ASSERT_EQ(day7.status(), DailyGiftStatus::Ready);
    EXPECT_EQ(day7.coinValue->text, "3000");
    EXPECT_EQ(day7.lifeValue->text, "5");
    const int64_t coins = UserDataController::GetCurrentCoin();
    const int64_t lives = UserDataController::GetTotalLife();
    Tap(*day7.claimButton);
    // Only 7 is recorded; the six days passed over are not filled in.
    EXPECT_EQ(UserDataController::GetDailyRewardReceivedDay(), std::vector<int32_t>{7});
    // The skin's progress is started by the tap itself, before either confirmation has been taken.
    EXPECT_TRUE(UserDataController::IsInUnlockProgress("10"));
    // The skin is offered in the congratulation popup, the coins' confirmation over it.
    ASSERT_TRUE(popups->congratsPopup->gameObject().activeSelf());
    EXPECT_EQ(popups->congratsPopup->skin(), "10");
    EXPECT_FALSE(popups->congratsPopup->skinList());
    EXPECT_EQ(popups->TopPopup(), popups->purchaseSuccessPopupWithDoubleValue.Get());
    EXPECT_EQ(popups->purchaseSuccessPopupWithDoubleValue->value(), 3000);
    // The wait inside covers the flight and the count of the coins, after which the hearts'
    // confirmation opens by itself.
    TakeReward();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), coins + 3000);
    // The hearts come once the coins are in.
    ASSERT_TRUE(popups->purchaseSuccessPopupWithDoubleValue->gameObject().activeSelf());
    // The same popup object serves both rewards, so its type is what tells this second opening
    // from the first.
    EXPECT_EQ(popups->purchaseSuccessPopupWithDoubleValue->type(), UIController::PurchaseSuccessPopup::PurchaseType::FreeLife);
    TakeReward();
    EXPECT_EQ(UserDataController::GetTotalLife(), lives + 5);
}

// --- the gift doors ---

TEST_F(RewardScreensTest, TheGiftDoorsKeepTheirFiveSkinsOnEveryOpeningAndAfterARestart) {
    OpenMenu();
    popups->ShowGiftPopup();
    Frames(2);
    // The stored list holds indices into SkinData's `skins`. Door i must show the skin at
    // `stored[i]`, which the loop below checks by name.
    const std::vector<int32_t> stored = UserDataController::GetGiftList();
    ASSERT_EQ(stored.size(), 5u);
    const std::vector<std::string> first = GiftSkins();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first[i], Scriptable::SkinData::Instance()->skins[static_cast<size_t>(stored[i])].skinName);
    }
    // The first time the doors are shut, then open one after another.
    auto& cells = popups->giftPopup->giftItems;
    for (const auto& cell : cells) {
        EXPECT_TRUE(cell->door1->gameObject().activeSelf());
        EXPECT_FALSE(cell->watchAdButton->gameObject().activeSelf());
    }
    // Just past the delay the first door may be moving, but the last must still be shut. The next
    // wait adds the whole staggered opening and one slide, so by then every door is open.
    Seconds(UIController::GiftPopup::OPEN_ALL_DELAY + 0.2f);
    EXPECT_FALSE(cells.back()->watchAdButton->gameObject().activeSelf()) << "the last door opened with the first";
    Seconds(UIController::GiftPopup::OPEN_ALL_DURATION + GiftItem::DOOR_SLIDE + 0.2f);
    for (const auto& cell : cells) EXPECT_TRUE(cell->watchAdButton->gameObject().activeSelf());

    popups->giftPopup->Close();
    Seconds(1.0f);
    popups->ShowGiftPopup();
    Frames(2);
    EXPECT_EQ(GiftSkins(), first);
    for (const auto& cell : cells) {
        EXPECT_FALSE(cell->door1->gameObject().activeSelf()) << "doors open only the first time";
        EXPECT_TRUE(cell->watchAdButton->gameObject().activeSelf());
    }

    // A restart: the record is read again and the random numbers are others; the five stay.
    UserDataController::UnloadUserData();
    UserDataController::LoadUserData();
    // Another seed makes it very unlikely that a fresh draw would give the same five skins, so a
    // match means they came from the record.
    Engine::Random::Seed(4242);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Menu")) << Engine::SceneManager::LastError();
    Frames(2);
    // Loading the scene replaces the popups, so the controller is fetched again. The earlier
    // `cells` reference belongs to the old scene and must not be used from here on.
    popups = UIController::MenuPopupController::Instance();
    popups->ShowGiftPopup();
    Frames(2);
    EXPECT_EQ(GiftSkins(), first);
    EXPECT_EQ(UserDataController::GetGiftList(), stored);
}

TEST_F(RewardScreensTest, TheThirdWatchedAdOfANormalSkinMakesItThePlayers) {
    // Starts from an empty stored list, so no earlier choice of skins decides what is behind the
    // doors.
    UserDataController::SetGiftList({});
    OpenMenu();
    popups->ShowGiftPopup();
    Seconds(UIController::GiftPopup::OPEN_ALL_DELAY + UIController::GiftPopup::OPEN_ALL_DURATION + GiftItem::DOOR_SLIDE + 0.5f);
    // Which skins are behind the doors is not fixed, so a cell is searched for by its location.
    // The last match is kept, and the assertion stops the test before a null pointer is used if
    // there is none.
    GiftItem* normal = nullptr;
    for (const auto& cell : popups->giftPopup->giftItems) {
        if (cell->item().location == Scriptable::LocationType::Purchase) normal = cell.Get();
    }
    ASSERT_NE(normal, nullptr);
    const std::string skin = normal->item().skinName;
    EXPECT_EQ(normal->numberText->text, "0/3");
    // The skin must still be locked before each ad, the third included: the text goes from 0/3
    // through 1/3 and 2/3, and only 3/3 unlocks.
    for (int ad = 1; ad <= 3; ++ad) {
        EXPECT_FALSE(UserDataController::IsSkinUnlock(skin)) << "before ad " << ad;
        Tap(*normal->watchAdButton);
        Seconds(AD_TIME);
        EXPECT_EQ(normal->numberText->text, std::to_string(ad) + "/3");
    }
    EXPECT_TRUE(UserDataController::IsSkinUnlock(skin));
    // Unlocking also puts the skin on, without a separate choice by the player.
    EXPECT_EQ(UserDataController::GetSelectedSkin(), skin);
    // The congratulation popup announces it.
    ASSERT_TRUE(popups->congratsPopup->gameObject().activeSelf());
    EXPECT_EQ(popups->congratsPopup->skinList(), std::vector<std::string>{skin});
    EXPECT_TRUE(normal->claimedObj->activeSelf());
    EXPECT_FALSE(normal->watchAdButton->gameObject().activeSelf());
}

TEST_F(RewardScreensTest, AnAdClosedEarlyCountsNothingAndProgressFromElsewhereIsClaimedHere) {
    OpenMenu(Engine::AdViewerPolicy::CloseEarly);
    popups->ShowGiftPopup();
    Seconds(UIController::GiftPopup::OPEN_ALL_DELAY + UIController::GiftPopup::OPEN_ALL_DURATION + GiftItem::DOOR_SLIDE + 0.5f);
    GiftItem& cell = *popups->giftPopup->giftItems.front();
    // A copy of the name, so it stays the same skin's name when the popup is closed and opened
    // again.
    const std::string skin = cell.item().skinName;
    Tap(*cell.watchAdButton);
    Seconds(AD_TIME);
    EXPECT_EQ(UserDataController::GetUnlockProgress(skin), 0);

    // Ads watched for the same skin on another screen reach the target: the cell offers the claim.
    for (int32_t i = 0; i < cell.unlockValue(); ++i) UserDataController::UnlockProgress(skin);
    // The progress was changed behind the open popup, so it is closed and opened again to make the
    // cell show the new state.
    popups->giftPopup->Close();
    Seconds(1.0f);
    popups->ShowGiftPopup();
    Frames(2);
    EXPECT_TRUE(cell.claimButton->gameObject().activeSelf());
    EXPECT_FALSE(cell.watchAdButton->gameObject().activeSelf());
    Seconds(0.6f);
    // The policy is still CloseEarly, so no ad could be completed here: the unlock can come only
    // from the progress already gathered.
    Tap(*cell.claimButton);
    EXPECT_TRUE(UserDataController::IsSkinUnlock(skin));
    EXPECT_TRUE(cell.claimedObj->activeSelf());
}

// --- the level list ---

struct ListCase {
    const char* name;
    int tapped;         // COMING_SOON: the first level past the ones that ship
    const char* scene;  // where the tap leads
};
// How many levels ship is known only at run time, so the table holds this marker and the test
// replaces it with the first level past them. Levels start at 1, so -1 cannot be taken for a real
// one.
constexpr int COMING_SOON = -1;

class LevelListTest : public RewardScreensTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(LevelListTest, AfterWinningLevelFiveACellLeadsWhereItSays) {
    // The levels of the content ship (the test scenes past the first ten are taken away, so only content
    // levels count past them).
    for (int n = 11; n <= LEVELS; ++n) Engine::SceneManager::UnregisterBuilder("Level " + std::to_string(n));
    const int SHIPPED = MissionPopup::LastShippedLevel();
    // Keeps the table true: level 7 is locked only if it ships, and levels 2 and 6 need scenes to
    // lead to.
    ASSERT_GE(SHIPPED, 10);
    ReachLevel(6);
    UserDataController::Spin(true);  // the free spin is used: the lucky wheel does not open over the menu
    OpenMenu();
    Tap(*menu->missionButton);
    Seconds(0.6f);
    auto& list = *popups->missionPopup;
    ASSERT_TRUE(list.gameObject().activeSelf());
    EXPECT_EQ(list.currentPage(), 0);
    for (int level = 1; level <= 12; ++level) {
        // The order of the conditions matters, as passed and current levels also lie within the
        // shipped range. With 10 shipped, 1 to 5 are passed, 6 is current, 7 to 10 are locked, and
        // 11 and 12 are coming soon; with 12 or more shipped, those two are locked as well.
        const MissionItem::State expected = level < 6   ? MissionItem::State::Passed
                                            : level == 6 ? MissionItem::State::Current
                                            : level <= SHIPPED ? MissionItem::State::Locked
                                                         : MissionItem::State::ComingSoon;
        EXPECT_EQ(LevelCell(level).state(), expected) << "level " << level;
        EXPECT_EQ(LevelCell(level).comingSoonObj->activeSelf(), expected == MissionItem::State::ComingSoon) << level;
        EXPECT_EQ(LevelCell(level).passedObj->activeSelf(), expected == MissionItem::State::Passed) << level;
    }
    // The player's current level is selected when the list opens.
    EXPECT_TRUE(LevelCell(6).toggle->isOn());

    // A coming-soon cell is the first one past what ships, on a later page once the first page is all shipped.
    const int tapped = GetParam().tapped == COMING_SOON ? SHIPPED + 1 : GetParam().tapped;
    // Pages count from 0, so with twelve levels to a page level 12 gives 11 / 12 = 0 and needs no
    // turn, while level 13 gives 1 and needs one. The limit on turns ends the loop even if the
    // list refuses to go further.
    for (int turns = 0; turns < MissionPopup::PAGE_COUNT && (tapped - 1) / MissionPopup::LEVELS_PER_PAGE > list.currentPage(); ++turns)
        list.OnNextClick();
    Frames(2);
    if (GetParam().tapped == COMING_SOON) {
        ASSERT_EQ(LevelCell(tapped).state(), MissionItem::State::ComingSoon);
    }
    TapCell(LevelCell(tapped));
    // Waits past the delayed start in every case, so for a locked or coming-soon cell it also
    // proves that no level loads late.
    Seconds(MissionItem::START_DELAY + 0.1f);
    EXPECT_EQ(Scene(), GetParam().scene);
    // Replaying level 2 must not pull the player's progress back to 2.
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 6) << "the stored level stays";
}

INSTANTIATE_TEST_SUITE_P(Cells, LevelListTest,
                         ::testing::Values(ListCase{"PassedReplays", 2, "Level 2"},
                                           ListCase{"CurrentStarts", 6, "Level 6"},
                                           ListCase{"LockedDoesNothing", 7, "Menu"},
                                           ListCase{"ComingSoonDoesNothing", COMING_SOON, "Menu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardScreensTest, TheLevelListTurnsPagesBetweenTheFirstAndTheThird) {
    ReachLevel(13);
    OpenMenu();
    popups->ShowMissionPopup();
    Frames(2);
    auto& list = *popups->missionPopup;
    // The list opens on the page that holds the current level, and 13 is the first level of the
    // second page.
    EXPECT_EQ(list.currentPage(), 1) << "level 13 opens the second page";
    EXPECT_EQ(list.itemList.front()->level(), 13);
    EXPECT_EQ(list.itemList.front()->state(), MissionItem::State::Current) << "level 13 ships";
    // From page 1 the first click reaches the last page and the second must change nothing. The
    // last cell is then level 36, three pages of twelve.
    list.OnNextClick();
    list.OnNextClick();
    EXPECT_EQ(list.currentPage(), 2);
    EXPECT_EQ(list.itemList.back()->level(), 36);
    EXPECT_FALSE(list.nextButton->interactable);
    // Three clicks for two pages back: the third must stay on page 0 and not go below it.
    list.OnPrevClick();
    list.OnPrevClick();
    list.OnPrevClick();
    EXPECT_EQ(list.currentPage(), 0);
    EXPECT_FALSE(list.preButton->interactable);
    EXPECT_TRUE(list.nextButton->interactable);
    // The cells are reused across pages: the first one showed level 13 as current and now shows
    // level 1 as passed.
    EXPECT_EQ(list.itemList.front()->state(), MissionItem::State::Passed);
}

}  // namespace
}  // namespace UITest
