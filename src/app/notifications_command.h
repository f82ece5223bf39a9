#pragma once
// `twinroll notifications`: the reminders the game has scheduled, as the save store keeps them.
#include <string>

namespace App {

// Only reads (the game may be running). Returns the process exit code.
int RunNotificationsCommand(const std::string& dataDir);

}  // namespace App
