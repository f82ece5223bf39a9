// The game's reminders over the desktop notifications service: what a start schedules and clears, the
// times of the spin and daily-gift reminders, one reminder per channel in a run, reminders kept across a
// restart, and the delivery of a due one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/services/custom_notification.h"
#include "game/services/notification_texts.h"
#include "support/captured_log.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace NotificationTest {
namespace {

using Engine::DateTime;
using Notification::CustomNotification;

// Drives the reminder component frame by frame under a fixed clock, over a save store in a
// temporary directory, and judges it mainly by what that store then holds. StartRun puts a fresh
// service and component in place; tests then move the clock, ask for reminders or step frames, and
// read the outcome through Stored. The clock stands still between SetFixed calls, so stepping
// frames alone makes no reminder due. The store is opened before a service exists and closed after
// it is released. At dereferences the parse result directly, so it is for well-formed literals.
DateTime At(const char* iso) { return *DateTime::Parse(iso); }

// The body may be any of three texts, so tests check membership rather than one fixed string.
bool OneOf(const std::array<std::string, 3>& bodies, const std::string& body) {
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

class CustomNotificationTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Storage::OpenMain(dir.path() / "save.db");
        // Expected times count from here: a start at 09:00 on the 22nd puts the play reminder at
        // 09:00 on the 23rd.
        Engine::Clock::SetFixed(At("2026-12-22T09:00:00"));
    }
    void TearDown() override {
        // The base fixture goes down first, while service and store are still there; the service
        // is then let go before the store closes.
        EngineTest::TearDown();
        Engine::LocalNotifications::Set(nullptr);
        service.reset();
        Engine::Storage::CloseMain();
        Engine::Clock::UseSystem();
    }

    // A run of the game: a new service over the same save store, and the reminder component on the
    // persistent services object, past its first frame.
    CustomNotification& StartRun() {
        // The earlier run's object was marked persistent, so it is destroyed by hand, and a frame
        // passes before the service is exchanged.
        if (auto* old = CustomNotification::Instance()) Engine::Destroy(&old->gameObject());
        Frames(1);
        Engine::LocalNotifications::Set(nullptr);
        service = std::make_shared<Engine::DesktopNotifications>();
        // Must come before the component is added: its start schedules through the installed
        // service, and with none installed nothing is scheduled.
        Engine::LocalNotifications::Set(service);
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        auto* reminders = services->AddComponent<CustomNotification>();
        Engine::SceneManager::MarkPersistent(*services);
        Frames(1);
        return *reminders;
    }
    // Parses the store afresh instead of asking the service, so it also works between runs, when
    // no service is installed.
    std::vector<Engine::ScheduledNotification> Stored() {
        return Engine::DesktopNotifications::Read(Engine::Storage::Main()).scheduled;
    }

    // Declared before the service, so it is destroyed after it.
    TestSupport::TempDir dir;
    std::shared_ptr<Engine::DesktopNotifications> service;
};

TEST_F(CustomNotificationTest, AStartRegistersTheChannelsAndSchedulesTheNextDaysPlayReminderOnly) {
    CustomNotification& reminders = StartRun();
    const auto stored = Engine::DesktopNotifications::Read(Engine::Storage::Main());
    ASSERT_EQ(stored.channels.size(), 3u);
    EXPECT_EQ(stored.channels[0].id, "DefaultChannel");
    EXPECT_EQ(stored.channels[0].name, "Default Game Channel");
    EXPECT_EQ(stored.channels[2].description, "Game notifications");
    ASSERT_EQ(stored.scheduled.size(), 1u);  // the three-day one shares the game channel
    const auto& play = stored.scheduled[0];
    EXPECT_EQ(play.notification.deliveryTime, At("2026-12-23T09:00:00"));
    EXPECT_EQ(play.notification.group, "GameChannel");
    // Ids differ by kind: 2 here, 1 for the free-spin reminder.
    EXPECT_EQ(play.notification.id, 2);
    EXPECT_EQ(play.notification.title, "");
    EXPECT_TRUE(OneOf(Notification::PLAY_BODIES, play.notification.body)) << play.notification.body;
    EXPECT_TRUE(play.reschedule);
    EXPECT_EQ(reminders.listNotifications().size(), 1u);
}

// Both times are computed by static functions from the time passed in, so no run is started and
// the fixed clock plays no part.
TEST_F(CustomNotificationTest, TheSpinAndGiftRemindersFallAtTheirHours) {
    struct Case {
        const char* now;
        bool receive;
        const char* spin;
        const char* gift;
    };
    // Spin: eight hours on, so 13:59 gives 21:59, but 14:00 would reach 22:00 and moves to 08:00
    // the next day. Gift: the next 08:00 strictly after now, so 07:30 gives the same day and 08:00
    // exactly gives the next. With receive true, 07:30 also skips to the next day. The last row
    // crosses the year's end.
    const Case cases[] = {
        {"2026-12-22T13:59:00", false, "2026-12-22T21:59:00", "2026-12-23T08:00:00"},
        {"2026-12-22T14:00:00", false, "2026-12-23T08:00:00", "2026-12-23T08:00:00"},
        {"2026-12-22T07:30:00", false, "2026-12-22T15:30:00", "2026-12-22T08:00:00"},
        {"2026-12-22T08:00:00", false, "2026-12-22T16:00:00", "2026-12-23T08:00:00"},
        {"2026-12-22T07:30:00", true, "2026-12-22T15:30:00", "2026-12-23T08:00:00"},
        {"2026-12-31T23:30:00", false, "2027-01-01T08:00:00", "2027-01-01T08:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(CustomNotification::LuckySpinReminderTime(At(c.now)), At(c.spin));
        EXPECT_EQ(CustomNotification::DailyRewardReminderTime(At(c.now), c.receive), At(c.gift));
    }
}

TEST_F(CustomNotificationTest, OneReminderPerChannelInARunAndANewRunClearsTheOldOnes) {
    CustomNotification& reminders = StartRun();
    Engine::Clock::SetFixed(At("2026-12-22T13:59:00"));
    reminders.SetLuckySpinReminder();
    // Asked at 15:00, a spin reminder would fall at 08:00 the next day. The stored 21:59 below
    // therefore proves that the first request was kept, not replaced.
    Engine::Clock::SetFixed(At("2026-12-22T15:00:00"));
    reminders.SetLuckySpinReminder();  // a second free spin in the same run
    reminders.DailyRewardResetReminder(false);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // The list is ordered by delivery, not by request: 21:59 on the 22nd, then 08:00 and 09:00 on
    // the 23rd. The play reminder was scheduled first, at the start, yet comes last.
    EXPECT_EQ(stored[0].notification.deliveryTime, At("2026-12-22T21:59:00"));
    EXPECT_EQ(stored[0].notification.title, Notification::FREE_SPIN_TITLE);
    EXPECT_TRUE(OneOf(Notification::FREE_SPIN_BODIES, stored[0].notification.body));
    EXPECT_EQ(stored[0].notification.id, 1);
    EXPECT_FALSE(stored[0].reschedule);
    EXPECT_EQ(stored[1].notification.deliveryTime, At("2026-12-23T08:00:00"));  // by delivery time
    EXPECT_EQ(stored[1].notification.group, "DefaultChannel");
    EXPECT_EQ(stored[1].notification.title, Notification::DAILY_GIFT_TITLE);
    EXPECT_TRUE(OneOf(Notification::DAILY_GIFT_BODIES, stored[1].notification.body));
    EXPECT_EQ(stored[2].notification.group, "GameChannel");

    // The reminders survive the end of the run; the next start removes them and sets its own.
    Engine::Clock::SetFixed(At("2026-12-22T18:00:00"));
    service.reset();
    Engine::LocalNotifications::Set(nullptr);
    // No service is installed at this point, so the three can only come from the store.
    EXPECT_EQ(Stored().size(), 3u);
    StartRun();
    stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].notification.group, "GameChannel");
    EXPECT_EQ(stored[0].notification.deliveryTime, At("2026-12-23T18:00:00"));
}

TEST_F(CustomNotificationTest, ADueReminderIsDeliveredOnceWhileTheGameRuns) {
    StartRun();
    TestSupport::CapturedLog log;
    // One second short of due. The 70 frames are over a second's worth at 60 a second, yet nothing
    // may be delivered, because the clock is fixed.
    Engine::Clock::SetFixed(At("2026-12-23T08:59:59"));
    Frames(70);
    EXPECT_EQ(log.Text().find("notification (GameChannel)"), std::string::npos);
    Engine::Clock::SetFixed(At("2026-12-23T09:00:00"));
    Frames(70);
    // Gives a repeated delivery the time to show up in the log.
    Frames(70);
    const std::string text = log.Text();
    EXPECT_NE(text.find("info|notification (GameChannel): "), std::string::npos) << text;
    // First and last match coincide only if there is a single one; the check before it rules out
    // that both are npos.
    EXPECT_EQ(text.find("info|notification (GameChannel)"), text.rfind("info|notification (GameChannel)"));
    EXPECT_NE(text.find("debug|Received notification 2: \"\" \""), std::string::npos) << text;
    // A delivered reminder leaves the store, even this one, which was stored with reschedule true.
    EXPECT_TRUE(Stored().empty());
}

TEST_F(CustomNotificationTest, AReminderAnEarlierRunLeftDueIsClearedNotShownAtTheNextStart) {
    Engine::StoredNotifications stale;
    // Due 13 hours before the fixture's 09:00 on the 22nd, so it is already late when the run
    // starts.
    Engine::LocalNotification spin{"Free Spin await! ", "old", "ReminderChannel", At("2026-12-21T20:00:00"), 1};
    stale.scheduled.push_back({spin, false});
    // Written straight into the store before StartRun, so the new service finds it as if an
    // earlier run had left it.
    Engine::Storage::Main().Set(Engine::DesktopNotifications::STORE_KEY, Engine::DesktopNotifications::ToJson(stale));
    TestSupport::CapturedLog log;
    StartRun();
    // Over two seconds of frames, so a late delivery would be caught as well as one at the start.
    Frames(130);
    EXPECT_EQ(log.Text().find("notification ("), std::string::npos) << log.Text();
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].notification.group, "GameChannel");
}

TEST_F(CustomNotificationTest, WithoutANotificationsServiceNothingIsScheduled) {
    // The component is set up by hand here because StartRun would install a service.
    Engine::LocalNotifications::Set(nullptr);
    Engine::GameObject* services = Engine::GameObject::Create("Services");
    auto* reminders = services->AddComponent<CustomNotification>();
    Frames(1);
    reminders->SetLuckySpinReminder();
    EXPECT_TRUE(reminders->listNotifications().empty());
}

TEST_F(CustomNotificationTest, DamagedKeptRemindersAreSetAsideAndTheGameStartsWithNone) {
    // JSON cut off in the middle of the list, so it cannot be parsed.
    Engine::Storage::Main().Set(Engine::DesktopNotifications::STORE_KEY, "{\"scheduled\": [");
    TestSupport::CapturedLog log;
    StartRun();
    EXPECT_NE(log.Text().find("warning|notifications: the notifications kept under 'notifications' cannot be read"),
              std::string::npos)
        << log.Text();
    // The unreadable text is kept unchanged under a key of its own.
    EXPECT_EQ(Engine::Storage::Main().Get("notifications.damaged"), "{\"scheduled\": [");
    // The single entry is the play reminder this start scheduled, so the damaged text did not stop
    // scheduling.
    EXPECT_EQ(Stored().size(), 1u);
}

}  // namespace
}  // namespace NotificationTest
