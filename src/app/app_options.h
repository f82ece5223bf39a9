#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace App {

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1;
    std::string dataDir;
    std::string analyticsLog;
    std::optional<uint64_t> seed;
    std::string clock;
    std::string scene;
    std::string screenshot;
    std::string script;
    std::string record;
    std::string ads = "watch";
    bool offline = false;
    std::string remoteConfig;
    std::string logLevel = "info";
    bool fullscreen = false;
    bool stats = false;
    int width = 1280, height = 720;
};

// "1024x768" as (1024, 768); nothing for anything else or a side outside 64..16384.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

// Runs the game with these options; returns the process exit code.
int RunGame(const AppOptions& options);

}  // namespace App
