#include <spdlog/spdlog.h>

#include <iostream>

#include "app/app_options.h"
#include "app/remote_services_setup.h"
#include "app/save_command.h"
#include "engine/app/application.h"
#include "engine/async/main_thread.h"
#include "engine/content/scene_loader.h"
#include "engine/core/random.h"
#include "engine/core/writable_file.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/content/content_error.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particle_presets.h"
#include "engine/input/input.h"
#include "game/script/script_run.h"
#include "engine/services/ads/ads_sdk.h"
#include "engine/ui/event_system.h"
#include "engine/render/graphics.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

namespace App {
namespace {

constexpr const char* BOOT_SCENE = "Boot";

bool ConfigureClock(const std::string& iso) {
    if (iso.empty()) return true;
    auto start = Engine::DateTime::Parse(iso);
    if (!start) {
        std::cerr << "twinroll: --clock '" << iso << "' is not a date-time like 2026-12-22T09:00:00\n";
        return false;
    }
    // The given moment, moving on with the game's own frame clock so headless runs stay reproducible.
    Engine::Clock::SetSource([s = *start] { return s.AddSeconds(Engine::Time::realtimeSinceStartup()); });
    return true;
}

// Files the run will write are checked before it starts: a folder or an unwritable path given for them is a
// mistake on the command line, not something to find out after the run.
bool CheckOutputFiles(const AppOptions& options) {
    for (const auto& [option, path] : {std::pair{"--analytics-log", options.analyticsLog},
                                       std::pair{"--screenshot", options.screenshot}}) {
        if (path.empty()) continue;
        if (std::string problem = Engine::WritableFileProblem(path); !problem.empty()) {
            std::cerr << "twinroll: " << option << " '" << path << "' " << problem << "\n";
            return false;
        }
    }
    return true;
}

// Whether a requested screenshot failed to save: the run then fails too.
bool& ScreenshotFailed() {
    static bool failed = false;
    return failed;
}

bool StartGraphics(const AppOptions& options) {
    using Engine::GraphicsMode;
    if (!options.headless) {
        if (!Engine::Graphics::Init(GraphicsMode::Window())) {
            std::cerr << "twinroll: no window could be opened (is there a display?); try --headless\n";
            return false;
        }
    } else {
        Engine::Graphics::Init(options.screenshot.empty() ? GraphicsMode::Null() : GraphicsMode::Offscreen());
    }
    if (!options.screenshot.empty()) {
        Engine::Graphics::screenshotTaken().AddListener([](const std::string& path, bool saved) {
            if (saved) {
                std::cout << "screenshot: " << path << std::endl;
            } else {
                ScreenshotFailed() = true;
                std::cerr << "twinroll: the screenshot could not be saved to '" << path << "'" << std::endl;
            }
        });
        Engine::Graphics::RequestScreenshot(options.screenshot, options.frames > 0 ? options.frames : 1);
    }
    return true;
}

bool StartScripting(const AppOptions& options) {
    std::string error;
    if (!options.script.empty()) {
        GamePlay::ScriptRun::Options run;
        // A headless run without a bound ends with its script.
        run.quitWhenFinished = options.headless && options.frames < 0 && options.seconds < 0;
        if (!GamePlay::ScriptRun::StartScript(options.script, run, error)) {
            std::cerr << "twinroll: " << error << "\n";
            return false;
        }
    }
    if (!options.record.empty() && !GamePlay::ScriptRun::StartRecording(options.record, error)) {
        std::cerr << "twinroll: " << error << "\n";
        return false;
    }
    return true;
}

// Sounds, particle presets and physics layers are looked up by name as scenes load; a broken file of theirs
// stops the run before the first scene rather than at the first scene that names something in it.
bool CheckNamedContent() {
    try {
        Engine::AudioClips::Names();
        Engine::ParticlePresets::Names();
        Engine::Physics2D::NameToLayer(Engine::Physics2D::LayerName(0));
    } catch (const Engine::ContentError& e) {
        std::cerr << "twinroll: " << e.what() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int RunGame(const AppOptions& options) {
    spdlog::set_level(spdlog::level::from_str(options.logLevel));
    if (!CheckOutputFiles(options)) return 2;
    Engine::MainThread::MarkCurrentAsMain();
    try {
        OpenDataDir(options.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "twinroll: " << e.what() << "\n";
        return 1;
    }
    if (!ConfigureClock(options.clock)) return 1;
    if (options.seed) Engine::Random::Seed(*options.seed);

    auto analyticsPath = options.analyticsLog.empty() ? Engine::JsonLinesAnalytics::DefaultLogPath()
                                                      : std::filesystem::path(options.analyticsLog);
    Engine::Analytics::Set(std::make_shared<Engine::JsonLinesAnalytics>(analyticsPath));

    Engine::Application::SetHeadless(options.headless);
    Engine::Input::Install(!options.headless);
    if (!StartGraphics(options)) return 1;
    Engine::Ads::ConfigureDesktop(*Engine::ParseAdViewerPolicy(options.ads), options.offline);
    StartRemoteServices(options);
    // A full-screen ad has the screen: taps on it (its close button) must not press the game's buttons below.
    Engine::EventSystem::HoldWhile([] { return Engine::Ads::Current().IsShowingAd(); });
    // Headless runs keep the silent backend, which still times every clip.
    if (!options.headless) Engine::Audio::UseMixerBackend();
    Engine::SceneLoader::Install();
    if (options.headless) {
        Engine::SceneManager::sceneLoaded().AddListener([](const std::string& name) { std::cout << "scene: " << name << std::endl; });
    }

    if (!StartScripting(options)) return 2;
    if (!CheckNamedContent()) return 2;

    const std::string first = options.scene.empty() ? BOOT_SCENE : options.scene;
    int exitCode = 0;
    if (!Engine::SceneManager::LoadSceneNow(first)) {
        std::cerr << "twinroll: " << Engine::SceneManager::LastError() << "\n";
        exitCode = 2;
    } else {
        exitCode = Engine::Application::Run({options.frames, options.seconds});
        const std::string& failure = Engine::Application::FailureReason();
        if (!failure.empty()) std::cerr << "twinroll: " << failure << "\n";
        if (int scriptCode = GamePlay::ScriptRun::Finish(); exitCode == 0) exitCode = scriptCode;
        if (exitCode == 0 && ScreenshotFailed()) exitCode = 1;
        if (exitCode == 0 && Engine::SceneManager::LastErrorWasContent()) {
            std::cerr << "twinroll: " << Engine::SceneManager::LastError() << "\n";
            exitCode = 2;
        }
    }
    if (options.headless) {
        std::cout << "outcome: " << (exitCode == 0 ? "ok" : "failed") << " after " << Engine::Time::frameCount()
                  << " frames in scene '" << Engine::SceneManager::ActiveScene().name() << "'" << std::endl;
    }
    Engine::Application::Shutdown();
    Engine::Ads::Shutdown();
    StopRemoteServices();
    Engine::Graphics::Shutdown();
    Engine::Storage::CloseMain();
    return exitCode;
}

}  // namespace App
