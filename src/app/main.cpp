// twinroll: the game, and a few tools over its saved data.
//   twinroll [--headless] [--frames N] [--seconds S] [--scene NAME] [--data-dir DIR] ...
//   twinroll save show|reset|restore KEY [--data-dir DIR]
//   twinroll notifications [--data-dir DIR]
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/app_options.h"
#include "app/notifications_command.h"
#include "app/save_command.h"
#include "engine/services/ads/ads_sdk.h"

namespace {

// --frames: a whole number from 0 up, written plainly (not "-1", not more than fits in 64 bits).
std::string CheckFrameCount(const std::string& text) {
    // A check hands CLI11 an empty string to accept the value; any other string becomes the error
    // text.
    int64_t frames = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), frames);
    // from_chars stops at the first character it cannot use, so its pointer must reach the end of
    // the text: "10x" reads 10 and stops at the x. Empty text, a leading space, "+5" and a number
    // too large all set ec.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || frames < 0)
        return "'" + text + "' is not a number of frames (a whole number, 0 or more)";
    return {};
}

// --seconds: a finite number from 0 up ("nan", "inf" and "-1" would never end or end at once).
std::string CheckSeconds(const std::string& text) {
    double seconds = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars reads "inf" and "nan" as valid doubles, so isfinite has to refuse them. "1e999"
    // already fails through ec as out of range, and "2.5s" through the pointer left at the s.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0)
        return "'" + text + "' is not a number of seconds (a number from 0 up, like 2.5)";
    return {};
}

// --remote-config: an http, https or file URL, or a path; another scheme would be read as a path by mistake.
std::string CheckRemoteConfig(const std::string& text) {
    const size_t scheme = text.find("://");
    if (text.empty()) return "'' is not a URL or a file";
    if (scheme == std::string::npos) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(text, ec)) return "'" + text.substr(0, 60) + "' is not a JSON file";
        return {};
    }
    if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0 || text.rfind("file://", 0) == 0) return {};
    return "'" + text.substr(0, 40) + "' is not an http, https or file URL";
}

// --window-size: WIDTHxHEIGHT, each from 64 to 16384.
std::string CheckWindowSize(const std::string& text) {
    return App::ParseWindowSize(text) ? std::string() : "'" + text + "' is not a window size like 1024x768";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Twinroll: steer Red and Blue into their gates."};
    cli.set_help_all_flag("--help-all", "Show every option");
    cli.set_version_flag("--version", std::string("twinroll ") + TWINROLL_VERSION, "Print the version and exit");
    cli.footer("Content is read from content/ next to the program, share/twinroll beside its folder, or the folder "
               "TWINROLL_CONTENT names. Keys: arrows or A/D roll, Space jumps, Tab switches balls, P or Escape "
               "pauses, F11 toggles full screen; menus follow the arrows and Return (a gamepad's d-pad and A).");
    // CLI11 binds to these fields by reference and writes them while parsing; an option that is
    // not given leaves its default in place.
    App::AppOptions options;

    cli.add_flag("--headless", options.headless, "Run without a window, stepping 1/60 s frames as fast as possible");
    // The check refuses negative numbers, so frames stays -1 only when the option is absent, which
    // RunGame takes as no bound. The same goes for seconds.
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CheckFrameCount);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of frame time")->check(CheckSeconds);
    cli.add_option("--data-dir", options.dataDir, "Folder for the save store, settings and logs");
    cli.add_option("--analytics-log", options.analyticsLog, "File that receives analytics events as JSON lines");
    // Being optional, the seed tells "not given" from 0; RunGame seeds the generator only when
    // there is one.
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
    cli.add_option("--clock", options.clock, "Start the wall clock at this local time (ISO-8601, e.g. 2026-12-22T09:00:00)");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the boot scene");
    cli.add_option("--screenshot", options.screenshot, "Save a frame as PNG: the last frame of --frames N, else the first");
    cli.add_option("--script", options.script, "Drive the game from a script (see docs/scripts.md)");
    cli.add_option("--record", options.record, "Save the player's input as a script that --script plays back");
    cli.add_option("--ads", options.ads, std::string("What the ad viewer does: ") + Engine::AdViewerPolicyNames())
        ->check([](const std::string& v) {
            // RunGame dereferences the result of this same parser without testing it, so an
            // unknown name has to be stopped here.
            return Engine::ParseAdViewerPolicy(v) ? std::string() : "expected one of " + std::string(Engine::AdViewerPolicyNames());
        });
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen at the desktop's resolution (F11 toggles)");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Size of the window, or of a headless run's frames (e.g. 1024x768)")
        ->check(CheckWindowSize);
    cli.add_flag("--stats", options.stats,
                 "At the end, print what the last drawn frame cost: draw calls (one per run of one texture), "
                 "triangles, drawables, texture uploads, pixels");
    cli.add_flag("--offline", options.offline, "Play as if the device had no network");
    cli.add_option("--remote-config", options.remoteConfig,
                   "Fetch the tunables from this URL (http, https, file) or JSON file instead of the build's own")
        ->check(CheckRemoteConfig);
    // spdlog's from_str turns a name it does not know into off, so without this list a typo would
    // silence the log.
    cli.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));

    auto* save = cli.add_subcommand("save", "Look at, reset or restore the stored player record");
    // A variable of its own lets --data-dir stand before `save` (filling options.dataDir) or after
    // it (filling this one); with both given, this one wins.
    std::string saveDataDir;
    save->add_option("--data-dir", saveDataDir, "Folder of the save store");
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "Print the stored player record as JSON (notes go to stderr)");
    auto* reset = save->add_subcommand("reset", "Remove the stored player record; the next start begins anew");
    auto* restore = save->add_subcommand("restore", "Put a record kept aside back as the player record");
    std::string restoreKey;
    restore->add_option("KEY", restoreKey, "Key of the kept-aside record (see `save show`)")->required();
    // Lets an action pass options it does not know up to `save`: in `save show --data-dir D` the
    // option follows `show` but belongs to its parent, and would otherwise be an error.
    show->fallthrough();
    reset->fallthrough();
    restore->fallthrough();

    auto* notifications = cli.add_subcommand("notifications", "List the reminders the game has scheduled");
    std::string notificationsDataDir;
    notifications->add_option("--data-dir", notificationsDataDir, "Folder of the save store");

    // A mistake on the command line is one line on stderr and exit code 2; asking for help is not a mistake.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "twinroll: " + std::string(e.what()) + " (see --help)\n";
    });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also leave parse as exceptions; exit prints their text and returns
        // 0. CLI11's various codes for real mistakes are all folded into 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // Text given on the command line has passed CheckWindowSize, so an empty result means the
    // option was absent and 1280x720 stays.
    if (auto size = App::ParseWindowSize(windowSize)) {
        options.width = size->first;
        options.height = size->second;
    }
    if (*save) {
        std::string dir = saveDataDir.empty() ? options.dataDir : saveDataDir;
        // require_subcommand(1) guarantees that one of the three actions was parsed, so what is
        // neither show nor restore is reset.
        const auto action = show->parsed()    ? App::SaveAction::Show
                            : restore->parsed() ? App::SaveAction::Restore
                                                : App::SaveAction::Reset;
        return App::RunSaveCommand(action, dir, restoreKey);
    }
    if (*notifications) {
        return App::RunNotificationsCommand(notificationsDataDir.empty() ? options.dataDir : notificationsDataDir);
    }
    (void)reset;
    return App::RunGame(options);
}
