/*
 * Schedules the game's local reminders through the notifications service. Awake takes the service,
 * and Start passes through OnApplicationFocus to InitChannels, which creates the channels, clears
 * old reminders and requests the play reminder. The spin and gift reminders are requested later by
 * their own calls. All of them meet in SendNotification, where the list of this run's
 * notifications decides whether a channel is still free.
 */
#include "game/services/custom_notification.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/core/random.h"
#include "engine/time/clock.h"
#include "game/services/notification_texts.h"

namespace Notification {
namespace {

const std::string& AnyOf(const std::array<std::string, 3>& bodies) {
    // The upper bound is the array size, 3, so this relies on Range leaving it out: valid indexes
    // are 0 to 2.
    return bodies[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(bodies.size())))];
}

}  // namespace

std::optional<NotificationChannel> ChannelNamed(const std::string& id) {
    if (id == "DefaultChannel") return NotificationChannel::DefaultChannel;
    if (id == "ReminderChannel") return NotificationChannel::ReminderChannel;
    if (id == "GameChannel") return NotificationChannel::GameChannel;
    return std::nullopt;
}

const std::vector<Engine::NotificationChannel>& Channels() {
    static const std::vector<Engine::NotificationChannel> channels = {
        {"DefaultChannel", "Default Game Channel", "Generic notifications"},
        {"ReminderChannel", "Reminder Channel", "Reminder notifications"},
        {"GameChannel", "Game Channel", "Game notifications"},
    };
    return channels;
}

void CustomNotification::Awake() {
    if (!RegisterInstance()) return;
    if (!manager) manager = Engine::LocalNotifications::Shared();
}

void CustomNotification::Start() {
    if (!IsRegisteredInstance()) return;
    OnApplicationFocus(true);
}

void CustomNotification::OnDestroy() {
    // The listener sits on a service that is held by shared pointer and may outlive this
    // component, so it is taken off here.
    if (manager && _receivedListener) manager->notificationReceived.RemoveListener(_receivedListener);
    _receivedListener = 0;
}

void CustomNotification::OnApplicationFocus(bool hasFocus) {
    // Focus can come back many times in a run. The Initialized check keeps a service that is
    // already set up from having its reminders cancelled and requested again.
    if (hasFocus && manager && !manager->Initialized()) InitChannels();
}

void CustomNotification::InitChannels() {
    manager->Initialize(Channels());
    // Reminders left by earlier runs go: each run schedules its own.
    manager->CancelAllNotifications();
    manager->CancelAllScheduledNotifications();
    // Zero means no listener yet, so a repeated InitChannels does not add a second one and log
    // each notification twice.
    if (!_receivedListener) {
        _receivedListener = manager->notificationReceived.AddListener([](const Engine::LocalNotification& n) {
            spdlog::debug("Received notification {}: \"{}\" \"{}\" on {}", n.id, n.title, n.body, n.group);
        });
    }
    // Has to follow the cancelling above, which would otherwise remove this reminder too.
    PlayGameReminder(1);
    // Dropped by the one-per-channel rule; kept as the request the game makes.
    PlayGameReminder(3);
}

void CustomNotification::PlayGameReminder(int day) {
    SendNotification(PLAY_TITLE, AnyOf(PLAY_BODIES), Engine::Clock::Now().AddDays(day), true, "GameChannel");
}

Engine::DateTime CustomNotification::LuckySpinReminderTime(Engine::DateTime now) {
    Engine::DateTime t = now;
    // From 14:00 on, the time is set to the coming midnight, so the same 8 hours land on 08:00.
    // 10:30 gives 18:30, 13:59 gives 21:59 and 14:00 gives 08:00 the next day; delivery thus stays
    // between 08:00 and 22:00.
    if (t.Hour() >= 14) t = t.Date().AddDays(1);
    // Fixed, whatever FREE_SPIN_COOLDOWN_HOURS says.
    return t.AddHours(8);
}

Engine::DateTime CustomNotification::DailyRewardReminderTime(Engine::DateTime now, bool receive) {
    // 07:15 gives 08:00 today, or 08:00 tomorrow if receive is true; from 08:00 on it is tomorrow
    // either way.
    const Engine::DateTime day = (now.Hour() >= 8 || receive) ? now.Date().AddDays(1) : now.Date();
    return day.AddHours(8);
}

void CustomNotification::SetLuckySpinReminder() {
    SendNotification(FREE_SPIN_TITLE, AnyOf(FREE_SPIN_BODIES), LuckySpinReminderTime(Engine::Clock::Now()), false,
                     "ReminderChannel");
}

void CustomNotification::DailyRewardResetReminder(bool receive) {
    SendNotification(DAILY_GIFT_TITLE, AnyOf(DAILY_GIFT_BODIES),
                     DailyRewardReminderTime(Engine::Clock::Now(), receive), true, "DefaultChannel");
}

void CustomNotification::SendNotification(const std::string& title, const std::string& body,
                                          Engine::DateTime deliveryTime, bool reschedule,
                                          const std::string& channelId) {
    if (!manager) return;
    auto notification = manager->CreateNotification();
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    notification->group = channelId.empty() ? "DefaultChannel" : channelId;
    notification->deliveryTime = deliveryTime;
    notification->id = 0;
    // An empty or unknown channelId keeps id 0, the value of DefaultChannel, and so shares that
    // channel's single place.
    if (auto channel = ChannelNamed(channelId)) notification->id = static_cast<int>(*channel);
    // Entries are not removed during the run, so the first request for a channel wins: a second
    // free spin does not move the reminder set by the first.
    const bool taken = std::any_of(_listNotifications.begin(), _listNotifications.end(),
                                   [&](const auto& n) { return n.id == notification->id; });
    if (taken) return;
    _listNotifications.push_back(*notification);
    manager->Schedule(*notification, reschedule);
}

}  // namespace Notification

TWINROLL_COMPONENT(Notification::CustomNotification, "CustomNotification") {}
