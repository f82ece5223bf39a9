#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>

#include "app/app_options.h"
#include "app/remote_services_setup.h"
#include "app/save_command.h"
#include "engine/app/application.h"
#include "engine/app/browser_frame_loop.h"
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
#include "engine/ui/focus_navigator.h"
#include "game/audio/sound_manager.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_overlay.h"
#include "engine/render/graphics.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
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

// A window on SDL's offscreen or dummy driver is drawn where nobody sees it: without a display the windowed
// game says so instead of running invisibly.
bool IsInvisibleDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

std::string NoDisplayProblem() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && !*forced) forced = nullptr;
    if (forced && IsInvisibleDriver(forced))
        return std::string("SDL_VIDEODRIVER=") + forced + " shows no window";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!forced && !(x11 && *x11) && !(wayland && *wayland)) return "there is no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return {};
}

// The browser build: its page is the display, and its console is where a run reports (as a headless run
// does on stdout).
bool InBrowser() { return Engine::BrowserFrameLoop::Available(); }
bool ReportsRun(const AppOptions& options) { return options.headless || InBrowser(); }

bool StartGraphics(const AppOptions& options) {
    using Engine::GraphicsMode;
    if (!options.headless) {
        if (std::string problem = InBrowser() ? "" : NoDisplayProblem(); !problem.empty()) {
            std::cerr << "twinroll: " << problem << "; run it on a desktop, or with --headless\n";
            return false;
        }
        if (!Engine::Graphics::Init(GraphicsMode::Window(options.width, options.height))) {
            std::cerr << "twinroll: no window could be opened (is there a display?); try --headless\n";
            return false;
        }
        if (IsInvisibleDriver(Engine::Window::VideoDriver())) {
            std::cerr << "twinroll: SDL found no display, only its " << Engine::Window::VideoDriver()
                      << " driver; run it on a desktop, or with --headless\n";
            return false;
        }
        if (options.fullscreen) Engine::Graphics::MainWindow()->SetFullscreen(true);
    } else {
        Engine::Graphics::Init(options.screenshot.empty() ? GraphicsMode::Null()
                                                          : GraphicsMode::Offscreen(options.width, options.height));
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
        // A headless run without a bound ends with its script; so does one in a page, which says its outcome.
        run.quitWhenFinished = ReportsRun(options) && options.frames < 0 && options.seconds < 0;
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

// The log goes to stdout at the level asked for (as it always has; stderr keeps to one-line failures), and
// to twinroll.log in the data dir with the routine lines too, rotated so a few hundred KB are kept. Its first line says which game wrote it.
void StartLog(const AppOptions& options) {
    constexpr size_t LOG_FILE_BYTES = 256 * 1024;
    constexpr size_t KEPT_LOG_FILES = 1;  // twinroll.log and twinroll.1.log
    auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    console->set_level(spdlog::level::from_str(options.logLevel));
    std::vector<spdlog::sink_ptr> sinks{console};
    try {
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (Engine::Paths::DataDir() / "twinroll.log").string(), LOG_FILE_BYTES, KEPT_LOG_FILES);
        file->set_level(spdlog::level::debug);
        sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
        std::cerr << "twinroll: no log file in the data dir: " << e.what() << "\n";
    }
    auto logger = std::make_shared<spdlog::logger>("twinroll", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    // The version line goes to the file only; the console keeps to what the player asked for.
    console->set_level(spdlog::level::off);
    spdlog::info("twinroll {} (content {}, data dir {})", TWINROLL_VERSION, Engine::Paths::ContentRoot().string(),
                 Engine::Paths::DataDir().string());
    console->set_level(spdlog::level::from_str(options.logLevel));
}

// The run's exit code once its frames are over: a failure, a failed expectation of the script, a screenshot
// that was not saved or broken content each make it fail.
int EndOfRun(int exitCode) {
    const std::string& failure = Engine::Application::FailureReason();
    if (!failure.empty()) std::cerr << "twinroll: " << failure << "\n";
    if (int scriptCode = GamePlay::ScriptRun::Finish(); exitCode == 0) exitCode = scriptCode;
    if (exitCode == 0 && ScreenshotFailed()) exitCode = 1;
    if (exitCode == 0 && Engine::SceneManager::LastErrorWasContent()) {
        std::cerr << "twinroll: " << Engine::SceneManager::LastError() << "\n";
        exitCode = 2;
    }
    return exitCode;
}

int EndGame(const AppOptions& options, int exitCode) {
    if (options.stats) {
        const Engine::RenderStats& st = Engine::Graphics::LastFrameStats();
        std::cout << "stats: last drawn frame: " << st.drawCalls << " draw calls, " << st.triangles << " triangles, " << st.vertices
                  << " vertices, " << st.drawables << " drawables (" << st.culled << " culled), "
                  << st.textureUploads << " texture uploads, " << st.pixels << " pixels drawn, " << st.keptPixels
                  << " kept from the last frame" << std::endl;
    }
    if (ReportsRun(options)) {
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
    StartLog(options);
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
    // F11 toggles full screen at the desktop's resolution.
    if (!options.headless) {
        Engine::Application::AddPhaseHandler(Engine::FramePhase::Input, [] {
            if (Engine::Input::GetKeyDown(Engine::Key::F11)) {
                if (Engine::Window* window = Engine::Graphics::MainWindow()) window->ToggleFullscreen();
            }
        });
    }
    // Menus and popups by keyboard and gamepad; in a level the same keys play it until a popup opens.
    Engine::FocusNavigator::Install();
    Engine::FocusNavigator::SetActiveWhen([] {
        return !GamePlay::GamePlayController::Instance() || GamePlay::LevelOverlay::AnyPopupOpen();
    });
    // Headless runs keep the silent backend, which still times every clip.
    if (!options.headless) Engine::Audio::UseMixerBackend();
    Sound::SoundManager::ApplyStoredVolumes();
    Engine::SceneLoader::Install();
    if (ReportsRun(options)) {
        Engine::SceneManager::sceneLoaded().AddListener([](const std::string& name) { std::cout << "scene: " << name << std::endl; });
    }

    if (!StartScripting(options)) return 2;
    if (!CheckNamedContent()) return 2;

    const std::string first = options.scene.empty() ? BOOT_SCENE : options.scene;
    if (!Engine::SceneManager::LoadSceneNow(first)) {
        std::cerr << "twinroll: " << Engine::SceneManager::LastError() << "\n";
        return EndGame(options, 2);
    }
    if (InBrowser()) {
        // The page drives the frames from here on; main returns and the run ends in the callback.
        static AppOptions kept;
        kept = options;
        const float frameTime = options.script.empty() ? 0.0f : Engine::Application::HeadlessFrameTime();
        Engine::BrowserFrameLoop::Start({options.frames, options.seconds}, frameTime,
                                        [](int exitCode) { EndGame(kept, EndOfRun(exitCode)); });
        return 0;
    }
    return EndGame(options, EndOfRun(Engine::Application::Run({options.frames, options.seconds})));
}

}  // namespace App
