#pragma once
// The local-notifications service as the game sees it: a manager initialised once with the game's
// channels, that makes notification objects, schedules them (with a flag asking it to schedule one again
// if it is still pending when the game comes back to the foreground) and cancels what is pending; plus the
// system's own cancel-everything call and its event for a notification that arrives while the game runs.
// Main thread only; the received event is raised on the main thread.
//
// One service is current for the process. Until one is installed the current one is never initialised and
// makes no notifications, so nothing is scheduled.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/time/date_time.h"

namespace Engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    std::string title;
    std::string body;
    // The channel it is posted to.
    std::string group;
    DateTime deliveryTime;
    int id = 0;
};

struct ScheduledNotification {
    LocalNotification notification;
    bool reschedule = false;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    virtual bool Initialized() const = 0;
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A new, empty notification to fill in; none when the service cannot make one (not initialised).
    virtual std::optional<LocalNotification> CreateNotification() = 0;
    virtual void Schedule(const LocalNotification& notification, bool reschedule) = 0;
    // The manager's cancel: every notification it has pending.
    virtual void CancelAllNotifications() = 0;
    // The system's own call: every notification scheduled by this game, whoever scheduled it.
    virtual void CancelAllScheduledNotifications() = 0;
    // What is scheduled now, by delivery time.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;

    // A notification delivered while the game runs.
    Event<const LocalNotification&> notificationReceived;
};

namespace LocalNotifications {

// The service currently installed (never null).
ILocalNotifications& Current();
// The same, for holders that must keep it alive while they use it.
std::shared_ptr<ILocalNotifications> Shared();
// Installs a service, or the one without notifications for nullptr, and hands back the one it replaces.
std::shared_ptr<ILocalNotifications> Set(std::shared_ptr<ILocalNotifications> service);

}  // namespace LocalNotifications
}  // namespace Engine
