/*
 * Builds the desktop remote-config, messaging and notification services from the run's options and
 * hands each to its global slot, where the game finds it. Headless mode and the data dir are read
 * while the services are being built, so both must be settled first. Stopping empties the same
 * slots in reverse order.
 */
#include "app/remote_services_setup.h"

#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/paths.h"
#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/remote/desktop_messaging_client.h"
#include "engine/services/remote/desktop_remote_config.h"
#include "game/services/remote_config_settings.h"

namespace App {

std::string RemoteConfigUrl(const std::string& given) {
    for (const char* scheme : {"http://", "https://", "file://"}) {
        if (given.rfind(scheme, 0) == 0) return given;
    }
    std::error_code ec;
    return "file://" + std::filesystem::absolute(given, ec).lexically_normal().string();
}

void StartRemoteServices(const AppOptions& options) {
    Engine::DesktopRemoteConfigOptions remote;
    // The command line wins over the URL in the build's settings.
    remote.url = !options.remoteConfig.empty() ? RemoteConfigUrl(options.remoteConfig)
                                               : Vantor::Services::RemoteConfigSettings::Current().url;
    remote.lockstep = Engine::Application::IsHeadless();
    Engine::RemoteConfig::Set(std::make_shared<Engine::DesktopRemoteConfig>(remote));

    Engine::DesktopMessagingOptions messaging;
    messaging.inbox = Engine::Paths::DataDir() / "inbox";
    messaging.lockstep = Engine::Application::IsHeadless();
    Engine::Messaging::Set(std::make_shared<Engine::DesktopMessagingClient>(messaging));

    // Headless runs log what is due: a scripted run must not pop notifications on the developer's desktop.
    Engine::DesktopNotificationsOptions notifications;
    notifications.useSessionBus = !Engine::Application::IsHeadless();
    Engine::LocalNotifications::Set(std::make_shared<Engine::DesktopNotifications>(notifications));
}

void StopRemoteServices() {
    Engine::LocalNotifications::Set(nullptr);
    Engine::Messaging::Set(nullptr);
    Engine::RemoteConfig::Set(nullptr);
}

}  // namespace App
