#pragma once
// The desktop local-notifications service: channels and scheduled notifications are kept in the save store
// (STORE_KEY), so reminders survive a restart until something cancels them, and `twinroll notifications`
// can list them. While the game runs, a notification whose delivery time has come (Engine::Clock) is
// delivered about once a second: as a desktop notification over the session bus (libnotify) when there is
// one and the options allow it, else as a log line; then notificationReceived is raised.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/notifications/local_notifications.h"

namespace Engine {

class KeyValueStore;
class AdWorker;

// The library desktop notifications go through, opened when the first one is shown.
inline constexpr const char* NOTIFY_LIBRARY = "libnotify.so.4";

struct DesktopNotificationsOptions {
    // Show due notifications on the desktop when a session bus exists (window runs); otherwise log them.
    bool useSessionBus = false;
    bool keepInSaveStore = true;
};

// What the store holds, as `twinroll notifications` reads it.
struct StoredNotifications {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
};

class DesktopNotifications final : public ILocalNotifications {
public:
    static constexpr const char* STORE_KEY = "notifications";
    static constexpr double CHECK_SECONDS = 1.0;

    explicit DesktopNotifications(DesktopNotificationsOptions options = {});
    ~DesktopNotifications() override;

    bool Initialized() const override { return _initialized; }
    void Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<LocalNotification> CreateNotification() override;
    void Schedule(const LocalNotification& notification, bool reschedule) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::vector<ScheduledNotification> Scheduled() const override { return _stored.scheduled; }

    // Delivers every notification due at `now` (the frame loop calls this about once a second).
    void DeliverDue(DateTime now);

    // The kept channels and notifications; throws std::runtime_error naming the key when they cannot be read.
    static StoredNotifications Read(const KeyValueStore& store);
    static std::string ToJson(const StoredNotifications& stored);

private:
    void Save();
    void Show(const LocalNotification& notification);

    DesktopNotificationsOptions _options;
    StoredNotifications _stored;
    bool _initialized = false;
    bool _sessionBus = false;
    std::unique_ptr<AdWorker> _desktop;  // libnotify is only ever called from this thread
    int _phaseHandler = 0;
    double _nextCheck = 0;
};

}  // namespace Engine
