/*
 * Holds the process's current notification service in a function-local static, beginning with one
 * that schedules nothing. Set swaps the service, and null selects a new do-nothing one, so Current
 * can dereference the slot unchecked.
 */
#include "engine/services/notifications/local_notifications.h"

namespace Engine {
namespace {

// The service of a build without notifications: never initialised, makes none.
class NoLocalNotifications final : public ILocalNotifications {
public:
    bool Initialized() const override { return false; }
    void Initialize(const std::vector<NotificationChannel>&) override {}
    std::optional<LocalNotification> CreateNotification() override { return std::nullopt; }
    void Schedule(const LocalNotification&, bool) override {}
    void CancelAllNotifications() override {}
    void CancelAllScheduledNotifications() override {}
    std::vector<ScheduledNotification> Scheduled() const override { return {}; }
};

std::shared_ptr<ILocalNotifications>& CurrentSlot() {
    static std::shared_ptr<ILocalNotifications> current = std::make_shared<NoLocalNotifications>();
    return current;
}

}  // namespace

namespace LocalNotifications {

ILocalNotifications& Current() { return *CurrentSlot(); }
// Returns a copy of the pointer, so the service outlives a later Set; a reference from Current
// does not ensure that.
std::shared_ptr<ILocalNotifications> Shared() { return CurrentSlot(); }

std::shared_ptr<ILocalNotifications> Set(std::shared_ptr<ILocalNotifications> service) {
    if (!service) service = std::make_shared<NoLocalNotifications>();
    // The slot is null from here until the next line, so nothing may ask for the service in
    // between.
    std::shared_ptr<ILocalNotifications> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(service);
    return previous;
}

}  // namespace LocalNotifications
}  // namespace Engine
