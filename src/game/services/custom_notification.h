#pragma once
// CustomNotification: on the persistent services object, schedules the game's local reminders: come back
// and play (at every start), a free spin waiting (after a free spin) and a daily gift waiting (after a
// day's gift is claimed). At most one reminder per channel is scheduled in one run; each start first
// cancels what earlier runs left scheduled. Times are local wall-clock times (Engine::Clock).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/notifications/local_notifications.h"
#include "engine/time/date_time.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Notification {

// A channel's id string is the member's name; a notification's id is the member's value.
enum class NotificationChannel : int32_t { DefaultChannel = 0, ReminderChannel = 1, GameChannel = 2 };
// The member named `id`, if there is one.
std::optional<NotificationChannel> ChannelNamed(const std::string& id);
// The three channels in the order they are created.
const std::vector<Engine::NotificationChannel>& Channels();

class CustomNotification : public Vantor::Utilities::SingletonMonoBehavior<CustomNotification> {
public:
    // The notifications service; the current one unless set before the component first runs.
    std::shared_ptr<Engine::ILocalNotifications> manager;

    // Registers the channels once the game has focus (the desktop has it from the first frame on).
    void OnApplicationFocus(bool hasFocus);
    void InitChannels();
    void SendNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime,
                          bool reschedule, const std::string& channelId);
    // The play reminder `day` days from now, at the same time of day.
    void PlayGameReminder(int day);
    // After a free spin: 8 hours later, or 08:00 the next morning when it is 14:00 or later.
    void SetLuckySpinReminder();
    // After a day's gift is claimed (receive false): at 08:00 today before 08:00, else tomorrow.
    void DailyRewardResetReminder(bool receive);

    // The notifications scheduled during this run, in scheduling order.
    const std::vector<Engine::LocalNotification>& listNotifications() const { return _listNotifications; }

    // The delivery times of the two timed reminders for a given moment.
    static Engine::DateTime LuckySpinReminderTime(Engine::DateTime now);
    static Engine::DateTime DailyRewardReminderTime(Engine::DateTime now, bool receive);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Engine::LocalNotification> _listNotifications;
    Engine::ListenerId _receivedListener = 0;
};

}  // namespace Notification
