/*
 * Lists the reminders held in the save store, going from folder to file to decoded list and
 * stopping at the first step that finds nothing. A missing folder or an unreadable store is a
 * failure, with a line on stderr and exit code 1. A missing save.db or an empty list is an
 * ordinary answer on stdout with exit code 0.
 */
#include "app/notifications_command.h"

#include <filesystem>
#include <iostream>

#include "engine/core/paths.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/storage/key_value_store.h"

namespace App {

int RunNotificationsCommand(const std::string& dataDir) {
    if (!dataDir.empty()) Engine::Paths::SetDataDir(dataDir);
    const std::filesystem::path dir = Engine::Paths::DataDirLocation();
    std::error_code ec;
    // These checks stand outside the try block, so they use the error_code forms, which report a
    // failed lookup as false instead of throwing.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "twinroll notifications: there is no data dir '" << dir.string() << "'\n";
        return 1;
    }
    const std::filesystem::path file = dir / "save.db";
    if (!std::filesystem::exists(file, ec)) {
        std::cout << "No reminders scheduled (no save store in " << dir.string() << " yet).\n";
        return 0;
    }
    try {
        const Engine::KeyValueStore store(file, "store", Engine::StoreAccess::Read);
        const Engine::StoredNotifications stored = Engine::DesktopNotifications::Read(store);
        if (stored.scheduled.empty()) {
            std::cout << "No reminders scheduled.\n";
            return 0;
        }
        std::cout << "Scheduled reminders (delivery time, channel, id, title, body):\n";
        for (const auto& scheduled : stored.scheduled) {
            const auto& n = scheduled.notification;
            std::cout << n.deliveryTime.ToIso() << "  " << n.group << "  " << n.id << "  \"" << n.title << "\"  \""
                      << n.body << "\"" << (scheduled.reschedule ? "  (rescheduled when pending)" : "") << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "twinroll notifications: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace App
