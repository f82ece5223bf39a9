#pragma once
// Installs the desktop remote-configuration store, messaging client and notifications service for one run
// of the game, and removes them again at its end.
#include <string>

#include "app/app_options.h"

namespace App {

// The URL --remote-config gives (a plain path becomes a file:// URL), else the build's own
// (content/services/remote_config.json), else empty. Call after the data dir is open and
// Application::SetHeadless.
void StartRemoteServices(const AppOptions& options);
void StopRemoteServices();

// "http://..", "https://..", "file://.." stay as they are; anything else is a path made absolute.
std::string RemoteConfigUrl(const std::string& given);

}  // namespace App
