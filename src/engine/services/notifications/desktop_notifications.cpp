/*
 * Keeps channels and reminders in memory, writes them to the save store on each change, and
 * delivers the ones that fall due. The constructor restores the kept state and registers an
 * input-phase handler, which calls DeliverDue about once a second. Due entries leave the list and
 * the store first, then each is shown and announced through notificationReceived on the calling
 * thread. With a session bus, showing is posted to a worker that makes all the libnotify calls;
 * without one it is a log line.
 */
#include "engine/services/notifications/desktop_notifications.h"

#include <libnotify/notify.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/json_parse.h"
#include "engine/core/time.h"
#include "engine/services/ads/ad_worker.h"
#include "engine/services/shared_library.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"

namespace Engine {

namespace {

// libnotify (with GLib's object and I/O libraries under it) is opened when the first notification is shown
// rather than linked, so runs and test processes that show none do not map and relocate it at start-up.
struct Notify {
    // Check this before calling through the pointers below, which start out null.
    bool loaded = false;
    gboolean (*isInitted)() = nullptr;
    void (*uninit)() = nullptr;
    gboolean (*init)(const char*) = nullptr;
    NotifyNotification* (*notificationNew)(const char*, const char*, const char*) = nullptr;
    void (*setCategory)(NotifyNotification*, const char*) = nullptr;
    gboolean (*show)(NotifyNotification*, GError**) = nullptr;
    void (*errorFree)(GError*) = nullptr;
    void (*objectUnref)(gpointer) = nullptr;
};

const Notify& LoadNotify() {
    // The static initialiser runs once per process, so a failed load is logged once and its result
    // kept: later notifications go to the log without another attempt to open the library.
    static const Notify notify = [] {
        Notify n;
        SharedLibrary lib = SharedLibrary::Open(NOTIFY_LIBRARY);
        lib.Find(n.isInitted, "notify_is_initted");
        lib.Find(n.uninit, "notify_uninit");
        lib.Find(n.init, "notify_init");
        lib.Find(n.notificationNew, "notify_notification_new");
        lib.Find(n.setCategory, "notify_notification_set_category");
        lib.Find(n.show, "notify_notification_show");
        lib.Find(n.errorFree, "g_error_free");  // GLib's functions come with libnotify's own needs
        lib.Find(n.objectUnref, "g_object_unref");
        n.loaded = lib.ok();
        if (!n.loaded) spdlog::info("desktop notifications are off: {}", lib.error());
        return n;
    }();
    return notify;
}

}  // namespace
namespace {

// Decides by environment and file presence alone, without connecting. An empty variable counts as
// unset, and the error_code overload makes a failed lookup answer false instead of throwing.
bool SessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    // systemd sessions put the bus at a known place without setting the variable.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

void Sort(std::vector<ScheduledNotification>& list) {
    // Stable, so reminders with the same delivery time stay in the order they were scheduled.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.notification.deliveryTime < b.notification.deliveryTime;
    });
}

}  // namespace

DesktopNotifications::DesktopNotifications(DesktopNotificationsOptions options) : _options(options) {
    if (_options.keepInSaveStore) {
        try {
            // Read either returns the whole state or throws, so after a failure _stored is still
            // empty rather than half filled.
            _stored = Read(Storage::Main());
        } catch (const std::exception& e) {
            // Only reminders: the game starts with none, and the unreadable text is kept aside.
            spdlog::warn("notifications: {}; starting with none scheduled", e.what());
            try {
                // Copied under a second key because the next Save overwrites STORE_KEY.
                if (auto text = Storage::Main().Get(STORE_KEY))
                    Storage::Main().Set(std::string(STORE_KEY) + ".damaged", *text);
            } catch (const StorageError&) {
            }
        }
    }
    _sessionBus = _options.useSessionBus && SessionBusExists();
    // The worker exists exactly when _sessionBus is true; Show relies on that when it uses
    // _desktop without a null check.
    if (_sessionBus) _desktop = std::make_unique<AdWorker>(AdWorker::Pacing::RealTime);
    // Not on the first frame: what an earlier run left due is the game's to clear as it starts, not to show
    // to a player who has just come back.
    _nextCheck = Time::unscaledTime() + CHECK_SECONDS;
    _phaseHandler = Application::AddPhaseHandler(FramePhase::Input, [this] {
        if (Time::unscaledTime() < _nextCheck) return;
        // Counted from the current time, not from the missed deadline, so a long stall is followed
        // by one check rather than a burst. With a check at 5.0 the next is due at 6.0; if that
        // frame only comes at 9.3, the one after is due at 10.3.
        _nextCheck = Time::unscaledTime() + CHECK_SECONDS;
        DeliverDue(Clock::Now());
    });
}

DesktopNotifications::~DesktopNotifications() {
    // Removed first, because the handler captures this object and would otherwise go on using it.
    Application::RemovePhaseHandler(_phaseHandler);
    if (_desktop) {
        // Uninitialising is posted too, to keep libnotify on the one thread that uses it; the
        // isInitted test skips it when no notification ever got as far as init.
        _desktop->Post(0, [] {
            const Notify& lib = LoadNotify();
            if (lib.loaded && lib.isInitted()) lib.uninit();
        });
        _desktop.reset();
    }
}

void DesktopNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    // Replaces the channels only. Reminders restored from an earlier run stay scheduled until they
    // are delivered or cancelled.
    _stored.channels = channels;
    _initialized = true;
    Save();
}

std::optional<LocalNotification> DesktopNotifications::CreateNotification() {
    // The result is a detached object with default fields; it is not pending until the caller
    // fills it in and passes it to Schedule.
    if (!_initialized) return std::nullopt;
    return LocalNotification{};
}

void DesktopNotifications::Schedule(const LocalNotification& notification, bool reschedule) {
    // Ids are not compared, so scheduling the same notification twice leaves two entries and
    // delivers both.
    _stored.scheduled.push_back({notification, reschedule});
    Sort(_stored.scheduled);
    Save();
}

void DesktopNotifications::CancelAllNotifications() {
    _stored.scheduled.clear();
    Save();
}

// The desktop keeps no notifications anywhere but here, so the system's call clears the same list.
void DesktopNotifications::CancelAllScheduledNotifications() { CancelAllNotifications(); }

void DesktopNotifications::DeliverDue(DateTime now) {
    std::vector<ScheduledNotification> due;
    auto& list = _stored.scheduled;
    // Moves what is still pending to the front and what is due to the back, keeping the order
    // within each group. At 10:00, a list of 09:59, 10:00, 10:05 becomes 10:05, 09:59, 10:00 with
    // split at the second element; a delivery time equal to now is due.
    auto split = std::stable_partition(list.begin(), list.end(),
                                       [now](const auto& s) { return s.notification.deliveryTime > now; });
    if (split == list.end()) return;
    // The due entries are copied out, erased and saved before any is shown. A listener may then
    // schedule or cancel without disturbing the loop below, and a run that ends midway does not
    // deliver them again.
    due.assign(split, list.end());
    list.erase(split, list.end());
    Save();
    for (const auto& scheduled : due) {
        Show(scheduled.notification);
        notificationReceived.Invoke(scheduled.notification);
    }
}

void DesktopNotifications::Show(const LocalNotification& n) {
    if (!_sessionBus) {
        spdlog::info("notification ({}): {}{}{}", n.group, n.title, n.title.empty() ? "" : " - ", n.body);
        return;
    }
    // Captures the notification by value, since the task may run after the caller's reference is
    // gone.
    _desktop->Post(0, [n] {
        const Notify& lib = LoadNotify();
        // The short-circuit order matters: without the library the pointers must not be called,
        // and init runs only when libnotify is not yet initialised. If either step fails, the
        // reminder still reaches the log.
        if (!lib.loaded || (!lib.isInitted() && !lib.init("Twinroll"))) {
            spdlog::info("notification ({}): {}{}{}", n.group, n.title, n.title.empty() ? "" : " - ", n.body);
            return;
        }
        // A notification without a summary is refused by some servers: the game's name stands in.
        NotifyNotification* shown =
            lib.notificationNew(n.title.empty() ? "Twinroll" : n.title.c_str(), n.body.c_str(), nullptr);
        lib.setCategory(shown, n.group.c_str());
        GError* error = nullptr;
        if (!lib.show(shown, &error)) {
            spdlog::info("notification ({}): {} (the desktop did not show it: {})", n.group, n.body,
                         error ? error->message : "no reason given");
            if (error) lib.errorFree(error);
        }
        // Releases the reference that notificationNew returned, whether or not the desktop showed
        // it.
        lib.objectUnref(shown);
    });
}

void DesktopNotifications::Save() {
    if (!_options.keepInSaveStore) return;
    // A store failure is only logged: the list in memory stays as changed and works for the rest
    // of this run.
    try {
        Storage::Main().Set(STORE_KEY, ToJson(_stored));
    } catch (const StorageError& e) {
        spdlog::warn("notifications: the scheduled reminders cannot be kept: {}", e.what());
    }
}

// The field names and types here must match those Read asks for, because Read rejects the whole
// text when one is absent or of another type.
std::string DesktopNotifications::ToJson(const StoredNotifications& stored) {
    nlohmann::json out = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    for (const auto& c : stored.channels)
        out["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    for (const auto& s : stored.scheduled) {
        const auto& n = s.notification;
        out["scheduled"].push_back({{"id", n.id},
                                    {"group", n.group},
                                    {"title", n.title},
                                    {"body", n.body},
                                    {"deliveryTime", n.deliveryTime.ToIso()},
                                    {"reschedule", s.reschedule}});
    }
    return out.dump();
}

StoredNotifications DesktopNotifications::Read(const KeyValueStore& store) {
    StoredNotifications out;
    const auto text = store.Get(STORE_KEY);
    // A missing key is the normal first run and gives empty lists, unlike unreadable text, which
    // throws.
    if (!text) return out;
    try {
        const nlohmann::json json = ParseJson(*text, {.maxDepth = 4});
        for (const auto& c : json.at("channels")) {
            out.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                    c.at("description").get<std::string>()});
        }
        for (const auto& s : json.at("scheduled")) {
            ScheduledNotification scheduled;
            auto& n = scheduled.notification;
            n.id = s.at("id").get<int>();
            n.group = s.at("group").get<std::string>();
            n.title = s.at("title").get<std::string>();
            n.body = s.at("body").get<std::string>();
            const auto time = DateTime::Parse(s.at("deliveryTime").get<std::string>());
            if (!time) throw std::runtime_error("a deliveryTime is not a date-time");
            n.deliveryTime = *time;
            scheduled.reschedule = s.at("reschedule").get<bool>();
            out.scheduled.push_back(std::move(scheduled));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("the notifications kept under '" + std::string(STORE_KEY) +
                                 "' cannot be read: " + e.what());
    }
    // Sorted again rather than trusting the order in the text, so Scheduled lists by delivery time
    // from the start.
    Sort(out.scheduled);
    return out;
}

}  // namespace Engine
