// The coin, life and magnet counters: what they store, what they show while animating, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/routines.h"
#include "engine/content/prefab.h"
#include "game/characters/character_controller.h"
#include "game/level_play/level_coins.h"
#include "game/ui/coin_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/magnetic_controller.h"
#include "support/recording_analytics.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using UIController::CoinController;
using UIController::LifeController;
using UIController::MagneticController;
using UserDataModel::UserDataController;

// Checks the coin, life and magnet counters of a HUD against the user record they listen to. A
// change is made either through a counter or straight on the record; the record holds the new
// value at once, while the coin and life texts catch up by animation. Each derived fixture hangs
// one counter with its texts under the same canvas, and the tests then advance time, mostly by the
// counter's own durations. Stored values are confirmed by reloading the record.
class HudTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        hud = &Engine::RectTransform::Create("HUD", nullptr);
        hud->gameObject().AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        // The callback is static and the magnet fixture's lambda captures the fixture, so it must
        // be cleared before the fixture goes away.
        MagneticController::magnetCallback = nullptr;
        GameUITest::TearDown();
    }

    // The stored record as the next run would read it.
    static UserDataModel::UserInfo Saved() {
        // Dropping the loaded record first makes the returned values come from storage and not
        // from memory.
        UserDataController::UnloadUserData();
        UserDataController::LoadUserData();
        return UserDataController::GetUserInfo();
    }

    Engine::RectTransform* hud = nullptr;
};

// ---- Coins ----

class CoinTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        coins = hud->gameObject().AddComponent<CoinController>();
        coins->coinText = MakeText(hud->gameObject(), "Amount").SelfRef<Engine::Text>();
        container = &Engine::RectTransform::Create("Flying", &hud->gameObject());
        coins->coinContainer = container->SelfRef<Engine::RectTransform>();
        Engine::RectTransform& icon = Engine::RectTransform::Create("Icon", &hud->gameObject());
        icon.anchoredPosition = {700, 450};
        coins->coinTarget = icon.SelfRef<Engine::RectTransform>();
        coins->coinPrefab = Engine::Prefab::FromFactory([](Engine::GameObject* parent) {
            Engine::RectTransform& rt = Engine::RectTransform::Create("Coin", parent);
            rt.gameObject().AddComponent<Engine::Image>("coin");
            return &rt.gameObject();
        });
        source = &Engine::RectTransform::Create("Reward", &hud->gameObject());
        source->anchoredPosition = {-300, -200};
    }
    std::string Shown() const { return coins->coinText->text; }
    // Counts the container's children, so nothing but flying coins may be put under it.
    size_t Flying() const { return container->gameObject().children().size(); }

    CoinController* coins = nullptr;
    Engine::RectTransform* container = nullptr;
    Engine::RectTransform* source = nullptr;
};

TEST_F(CoinTest, EarningFliesEightTwentyOrThirtyCoinsByAmountThenCountsUp) {
    struct Case {
        int64_t value;
        size_t flying;
    };
    // The values sit on the edges of the bands: below 100 gives 8 coins, 100 to 999 gives 20, and
    // 1000 gives 30. The running total goes 99, 199, 1198, 2198.
    const Case cases[] = {{99, 8}, {100, 20}, {999, 20}, {1000, 30}};
    int64_t total = 0;
    // Puts the stored amount on screen, which the first pass needs as its old value.
    coins->UpdateCoin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        int done = 0;
        coins->IncreaseCoin(source, c.value, [&] { ++done; });
        total += c.value;
        EXPECT_EQ(UserDataController::GetCurrentCoin(), total);  // stored before any animation
        ASSERT_EQ(Flying(), c.flying);
        // Checked before any time passes, while the coins are still scattered around the source.
        // The limit holds for each axis separately, with 0.01 for rounding.
        for (Engine::GameObject* coin : container->gameObject().children()) {
            const Engine::Vec3 p = coin->transform().position(), s = source->transform().position();
            EXPECT_LE(std::abs(p.x - s.x), CoinController::SPREAD_UNIT + 0.01f);
            EXPECT_LE(std::abs(p.y - s.y), CoinController::SPREAD_UNIT + 0.01f);
        }
        // Stops just short of landing. In the second case the record already holds 199 while the
        // text still reads 99.
        Seconds(CoinController::FLY_DURATION - 0.1f);
        EXPECT_EQ(Shown(), std::to_string(total - c.value));  // still flying: the amount waits
        Seconds(0.1f);
        EXPECT_EQ(Flying(), 0u);
        // Counting starts at the landing, so its full duration is waited for separately, and the
        // callback has run once by its end.
        Seconds(CoinController::COUNT_DURATION);
        EXPECT_EQ(Shown(), std::to_string(total));
        EXPECT_EQ(done, 1);
    }
    EXPECT_EQ(Saved().coin, total);
}

TEST_F(CoinTest, EarningWithoutATargetCountsAtOnceAndReportsTheChange) {
    TestSupport::ScopedRecordingAnalytics analytics;
    // Written before the counter is refreshed, so the count below runs from 40 to 100.
    UserDataController::UpdateCoin(40);
    coins->UpdateCoin();
    int done = 0;
    coins->IncreaseCoin(nullptr, 60, [&] { ++done; });
    EXPECT_EQ(Flying(), 0u);
    Seconds(CoinController::COUNT_DURATION / 2);
    // A value strictly between the two ends shows that the text counts up and does not jump.
    const int64_t midway = std::stoll(Shown());
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 100);
    Seconds(CoinController::COUNT_DURATION / 2);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(done, 1);
    // The event carries the change, 60, and not the new balance of 100.
    const std::vector<Engine::AnalyticsParameter> value{{"Value", int64_t{60}}};
    EXPECT_EQ(analytics->events.back(), (TestSupport::RecordedEvent{"CoinEarned", value}));
}

TEST_F(CoinTest, SpendingStoresAtOnceCountsDownAndReportsANegativeChange) {
    TestSupport::ScopedRecordingAnalytics analytics;
    UserDataController::UpdateCoin(500);
    coins->UpdateCoin();
    EXPECT_EQ(Shown(), "500");
    coins->DecreaseCoin(200);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 300);
    Seconds(CoinController::COUNT_DURATION);
    EXPECT_EQ(Shown(), "300");
    EXPECT_EQ(coins->currentCoin(), 300);
    // The caller passes a positive 200; the sign is turned for the event.
    const std::vector<Engine::AnalyticsParameter> value{{"Value", int64_t{-200}}};
    EXPECT_EQ(analytics->events.back(), (TestSupport::RecordedEvent{"CoinUsed", value}));
    EXPECT_EQ(Saved().coin, 300);
}

TEST_F(CoinTest, AnEnabledCounterShowsTheStoredCoinsAndCountsEveryChangeOfTheRecord) {
    UserDataController::UpdateCoin(1250);
    // The counter was added before its text was assigned, so switching it off and on lets it come
    // up with the text in place.
    coins->gameObject().SetActive(false);
    coins->gameObject().SetActive(true);  // as a level's HUD comes up: nobody asks it to update
    EXPECT_EQ(Shown(), "1250");

    UserDataController::UpdateCoin(300);  // a level won on its first pass, a reward: straight to the record
    // The change has arrived but no time has passed, so the count from 1250 has not moved yet.
    EXPECT_EQ(Shown(), "1250");
    Seconds(CoinController::COUNT_DURATION);
    EXPECT_EQ(Shown(), "1550");
    // A change made on the record has no source to fly from, so it is only counted.
    EXPECT_EQ(Flying(), 0u);
    CoinController::DecreaseCoin(50);
    Seconds(CoinController::COUNT_DURATION);
    EXPECT_EQ(Shown(), "1500");
}

TEST_F(CoinTest, EarningOrSpendingWithoutACounterOnScreenStillStoresReportsAndCallsBack) {
    TestSupport::ScopedRecordingAnalytics analytics;
    // This takes the counter and the container with it, leaving the fixture's pointers dangling.
    // The calls below therefore go through the class.
    Engine::DestroyImmediate(&hud->gameObject());
    int done = 0;
    CoinController::IncreaseCoin(nullptr, 80, [&] { ++done; });
    EXPECT_EQ(done, 1);  // nothing on screen to wait for
    CoinController::DecreaseCoin(30);
    EXPECT_EQ(Saved().coin, 50);
    // Each change reports the balance first and then what happened, so two changes make four
    // events.
    const std::vector<std::string> names{"CoinBalance", "CoinEarned", "CoinBalance", "CoinUsed"};
    EXPECT_EQ(analytics->EventNames(), names);
}

TEST_F(CoinTest, InALevelTheCounterAlsoShowsTheCoinsOfTheRun) {
    Engine::Text& run = MakeText(hud->gameObject(), "Level Coins");
    coins->levelCoinText = run.SelfRef<Engine::Text>();
    // Coming up again makes the counter take in the text assigned just above.
    coins->gameObject().SetActive(false);
    coins->gameObject().SetActive(true);
    EXPECT_FALSE(run.gameObject().activeSelf());  // none picked up yet (and never in the menu)
    GamePlay::LevelCoins::Collect(100, {1, 2, 0});
    GamePlay::LevelCoins::Collect(100, {2, 2, 0});
    // No time has passed since the pickups: the sum of the run is shown at once, without a count.
    EXPECT_TRUE(run.gameObject().activeSelf());
    EXPECT_EQ(run.text, "+200");
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 0);  // not the player's until the level is won
}

// ---- Every counter ----

TEST_F(HudTest, HiddenOrDestroyedCountersStopListeningAndShowTheRecordWhenBack) {
    // Sums the listeners of all three signals, so a counter that fails to sign off shows up
    // whichever signal it uses.
    auto listeners = [] {
        return UserDataController::coinChanged().ListenerCount() + UserDataController::lifeChanged().ListenerCount() +
               UserDataController::magnetTimeChanged().ListenerCount();
    };
    // Later counts are compared with this baseline, so listeners that already exist do not matter.
    const size_t before = listeners();
    Engine::GameObject& panel = Engine::RectTransform::Create("Counters", &hud->gameObject()).gameObject();
    auto* coins = panel.AddComponent<CoinController>();
    coins->coinText = MakeText(panel, "Coins").SelfRef<Engine::Text>();
    auto* lives = panel.AddComponent<LifeController>();
    lives->totalLifeText = MakeText(panel, "Lives").SelfRef<Engine::Text>();
    panel.AddComponent<MagneticController>();
    // One listener for each of the three counters.
    EXPECT_EQ(listeners(), before + 3);

    panel.SetActive(false);
    EXPECT_EQ(listeners(), before);
    // Changed while nobody listens: the texts can be right afterwards only if enabling reads the
    // record again.
    UserDataController::UpdateCoin(40);
    UserDataController::UpdateLife(2);
    panel.SetActive(true);
    EXPECT_EQ(coins->coinText->text, "40");
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(UserDataController::GetTotalLife()));

    Engine::Destroy(&panel);
    // The frame lets the destruction take effect before the listeners are counted.
    Frames(1);
    EXPECT_EQ(listeners(), before);
    UserDataController::UpdateCoin(5);  // nothing is left to call
    UserDataController::UpdateLife(-1);
    UserDataController::UpdateMagnetDuration(3);
    Frames(2);
    // 40 while hidden and 5 after the destruction: both reached the record without a counter.
    EXPECT_EQ(Saved().coin, 45);
}

// ---- Lives ----

class LifeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        lives = hud->gameObject().AddComponent<LifeController>();
        lives->totalLifeText = MakeText(hud->gameObject(), "Total").SelfRef<Engine::Text>();
        Engine::RectTransform& label = Engine::RectTransform::Create("Add", &hud->gameObject());
        lives->addLife = label.gameObject().AddComponent<Engine::CanvasGroup>()->SelfRef<Engine::CanvasGroup>();
        lives->addLifeText = MakeText(label.gameObject(), "Text").SelfRef<Engine::Text>();
        // Hidden from the start, so a visible label later proves that the counter switched it on.
        label.gameObject().SetActive(false);
    }
    Engine::GameObject& Label() { return lives->addLife->gameObject(); }
    LifeController* lives = nullptr;
};

TEST_F(LifeTest, LabelsReadPlusForGainsAndTheBareNumberOtherwise) {
    struct Case {
        int64_t value;
        const char* label;
    };
    // Only gains need a sign added: zero stays bare, and a negative number brings its own minus.
    for (const Case& c : {Case{1, "+1"}, Case{3, "+3"}, Case{0, "0"}, Case{-1, "-1"}, Case{-2, "-2"}}) {
        EXPECT_EQ(LifeController::LabelText(c.value), c.label);
    }
}

TEST_F(LifeTest, LosingALifeShowsMinusOneThenCountsTheTotalDown) {
    const int64_t before = UserDataController::GetTotalLife();
    lives->UpdateLifeText();
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before));

    lives->Addlife(-1);
    EXPECT_EQ(UserDataController::GetTotalLife(), before - 1);
    EXPECT_TRUE(Label().activeSelf());
    EXPECT_EQ(lives->addLifeText->text, "-1");
    // The label starts at no size and at its lower or upper start height, before any time has
    // passed.
    EXPECT_EQ(Label().transform().localScale(), Engine::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(Label().transform().localPosition().y, LifeController::LABEL_START_Y);

    // The 0.1 s past the pop is taken off the next wait, so the two together end exactly when the
    // label has popped, held and faded.
    Seconds(LifeController::LABEL_POP + 0.1f);
    EXPECT_NEAR(Label().transform().localScale().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(lives->addLife->alpha, 1);
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before));  // the count waits for the label
    Seconds(LifeController::LABEL_HOLD + LifeController::LABEL_FADE - 0.1f);
    EXPECT_FALSE(Label().activeSelf());
    EXPECT_NEAR(Label().transform().localPosition().y, LifeController::LABEL_END_Y, 1e-2);
    // The total starts counting only when the label is gone, so this wait comes on top of the
    // label's time.
    Seconds(LifeController::COUNT_DURATION);
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before - 1));
    EXPECT_EQ(Saved().totalLife, before - 1);
}

TEST_F(LifeTest, ALifeTakenStraightFromTheRecordIsShownLikeOneTakenThroughTheCounter) {
    const int64_t before = UserDataController::GetTotalLife();
    // Brings the counter up again now that its texts are assigned, so it shows the total without
    // being asked.
    hud->gameObject().SetActive(false);
    hud->gameObject().SetActive(true);
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before));  // shown once enabled
    UserDataController::UpdateLife(-1);  // a ball died: the level controller writes the record
    EXPECT_TRUE(Label().activeSelf());
    EXPECT_EQ(lives->addLifeText->text, "-1");
    // The whole sequence in one wait: pop, hold and fade of the label, then the count.
    Seconds(LifeController::LABEL_POP + LifeController::LABEL_HOLD + LifeController::LABEL_FADE +
            LifeController::COUNT_DURATION);
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before - 1));
}

TEST_F(LifeTest, AddingNothingShowsZeroAndKeepsTheTotal) {
    const int64_t before = UserDataController::GetTotalLife();
    // A change of zero still shows its label; it is not skipped.
    lives->Addlife(0);
    EXPECT_EQ(lives->addLifeText->text, "0");
    Seconds(1.3f + LifeController::COUNT_DURATION);
    EXPECT_EQ(lives->totalLifeText->text, std::to_string(before));
}

// ---- Magnet ----

class MagnetTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        magnet = hud->gameObject().AddComponent<MagneticController>();
        Engine::RectTransform& badge = Engine::RectTransform::Create("Badge", &hud->gameObject());
        magnet->magnetObj = badge.gameObject().SelfRef();
        magnet->durationText = MakeText(badge.gameObject(), "Time").SelfRef<Engine::Text>();
        badge.gameObject().SetActive(false);
        // Records each call in order, so {true, false} means one start and one stop with no
        // repeats.
        MagneticController::magnetCallback = [this](bool active) { attraction.push_back(active); };
    }
    Engine::GameObject& Badge() { return *magnet->magnetObj.Get(); }
    std::string Shown() const { return magnet->durationText->text; }

    MagneticController* magnet = nullptr;
    std::vector<bool> attraction;
};

TEST_F(MagnetTest, DurationsShowAsMinutesAndSecondsWithoutHours) {
    struct Case {
        int64_t seconds;
        const char* shown;
    };
    // 3675 s is 61 minutes and 15 seconds; the full hour is dropped, which leaves the same 01:15
    // as 75 s.
    for (const Case& c : {Case{0, "00:00"}, Case{3, "00:03"}, Case{75, "01:15"}, Case{599, "09:59"},
                          Case{3675, "01:15"}}) {
        EXPECT_EQ(MagneticController::FormatDuration(c.seconds), c.shown);
    }
}

TEST_F(MagnetTest, ThreeSecondsCountDownSavingEachSecondThenTheBadgeHidesAndTheBallsLetGo) {
    Frames(1);  // the level has started without magnet time
    EXPECT_FALSE(Badge().activeSelf());
    UserDataController::UpdateMagnetDuration(3);  // a pickup pays into the record: the counter starts itself
    EXPECT_TRUE(Badge().activeSelf());
    EXPECT_EQ(attraction, std::vector<bool>{true});
    EXPECT_TRUE(GamePlay::Characters::CharacterController::IsMagnetTimeRunning());

    const char* expected[] = {"00:03", "00:02", "00:01"};
    // Shifts the readings to the middle of each second, at 0.5, 1.5 and 2.5 s, clear of the ticks.
    // The loop then ends at 3.5 s, after the last tick.
    Seconds(0.5f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(), expected[i]);
        // The reload shows 3, 2 and 1 in step with the text, so leaving in the middle of a
        // countdown loses no remaining time.
        EXPECT_EQ(Saved().magnetDuration, 3 - i);
        EXPECT_TRUE(Badge().activeSelf());
        Seconds(1.0f);
    }
    EXPECT_FALSE(Badge().activeSelf());
    EXPECT_EQ(Saved().magnetDuration, 0);
    EXPECT_EQ(attraction, (std::vector<bool>{true, false}));
    EXPECT_FALSE(GamePlay::Characters::CharacterController::IsMagnetTimeRunning());
}

TEST_F(MagnetTest, ASecondPickupExtendsTheRunningCountdownInsteadOfStartingAnother) {
    UserDataController::UpdateMagnetDuration(3);
    magnet->Init();
    // One tick has passed, so 2 of the 3 seconds are left.
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "00:02");
    // The record now holds 2 + 2 = 4, but the text keeps its 2 until the next tick.
    UserDataController::UpdateMagnetDuration(2);  // a pickup adds to the stored time, then starts the counter
    magnet->ActiveMagnetic();
    EXPECT_EQ(Shown(), "00:02");  // no new countdown showing the new total at once
    // A second countdown running beside the first would use up the time twice as fast.
    EXPECT_EQ(Engine::Routines::Count(), 1u);
    Seconds(1.0f);
    // The tick takes one from the new total of 4, and the text jumps from 2 up to 3.
    EXPECT_EQ(Shown(), "00:03");
    // At 4.5 s one second of the 3 + 2 is left, so the badge is still up; it goes at the fifth
    // tick.
    Seconds(2.0f);
    EXPECT_TRUE(Badge().activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(Badge().activeSelf());
    EXPECT_EQ(UserDataController::GetMagneticDuration(), 0);
}

TEST_F(MagnetTest, TheCountdownHaltsWhileTheLevelIsPausedAndNothingRunsWithoutMagnetTime) {
    // With no time stored, Init neither shows the badge nor calls the attraction callback.
    magnet->Init();
    EXPECT_FALSE(Badge().activeSelf());
    EXPECT_TRUE(attraction.empty());

    UserDataController::UpdateMagnetDuration(2);
    magnet->ActiveMagnetic();
    Engine::Routines::PauseAll();
    // Longer than the stored 2 s, so a countdown that kept running would have reached zero.
    Seconds(3.0f);
    EXPECT_EQ(Shown(), "00:02");
    EXPECT_EQ(UserDataController::GetMagneticDuration(), 2);
    Engine::Routines::ResumeAll();
    // The countdown goes on from where it stood: one tick falls into this wait and leaves 1.
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "00:01");
}

}  // namespace
}  // namespace UITest
