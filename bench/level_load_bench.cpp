// Loading a level the way a player does: the menu is showing, the level's scene is asked for (as the menu's
// start and next-level buttons do), and the clock runs until the level's first frame has been played — the
// file read, every object and prefab built, Awake and Start run, the first update and layout done. Going back
// to the menu between loads is not timed. One benchmark per shipped level file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/application.h"
#include "engine/async/main_thread.h"
#include "engine/audio/audio.h"
#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads/ads_sdk.h"
#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/storage/key_value_store.h"
#include "engine/tween/tweens.h"
#include "game/player_data/user_data_controller.h"

namespace {

namespace fs = std::filesystem;

constexpr int LEVELS = 8;
constexpr int MAX_BOOT_FRAMES = 600;

// The game as a headless run starts it, on a throw-away data folder, booted through to the menu.
class GameSession {
public:
    GameSession() {
        Engine::Application::ResetForTests();
        Engine::Application::SetHeadless(true);
        Engine::Application::SetHeadlessFrameTime(1.0f / 60.0f);
        Engine::MainThread::MarkCurrentAsMain();
        _dir = fs::temp_directory_path() / ("twinroll-level-load-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        Engine::Paths::SetDataDir(_dir);
        Engine::Storage::OpenMain(_dir / "save.db");
        Engine::Analytics::Set(std::make_shared<Engine::JsonLinesAnalytics>(_dir / "analytics.jsonl"));
        Engine::Input::Install(false);
        Engine::Graphics::Init(Engine::GraphicsMode::Null());
        Engine::Ads::ConfigureDesktop(Engine::AdViewerPolicy::Watch, false);
        Engine::Audio::UseNullBackend();
        Engine::SceneLoader::Install();
        UserDataModel::UserDataController::UnloadUserData();
        _ok = Engine::SceneManager::LoadSceneNow("Boot") && ReachScene("Menu", MAX_BOOT_FRAMES);
    }
    ~GameSession() {
        Engine::SceneManager::Shutdown();
        Engine::Tweens::KillAll();
        Engine::Ads::Shutdown();
        Engine::Graphics::Shutdown();
        Engine::Storage::CloseMain();
        Engine::Application::ResetForTests();
        UserDataModel::UserDataController::UnloadUserData();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    bool ok() const { return _ok; }

    static bool ReachScene(const std::string& name, int maxFrames) {
        for (int i = 0; i < maxFrames && Engine::SceneManager::ActiveScene().name() != name; ++i)
            Engine::Application::StepFrames(1);
        return Engine::SceneManager::ActiveScene().name() == name;
    }

private:
    fs::path _dir;
    bool _ok = false;
};

void BM_LoadLevelFromMenu(benchmark::State& state, int level) {
    GameSession session;
    if (!session.ok()) {
        state.SkipWithError("the game did not boot to the menu");
        return;
    }
    const std::string scene = "Level " + std::to_string(level);
    for (auto _ : state) {
        // Back on the menu, settled (its entry sequence has run), before the clock starts.
        if (Engine::SceneManager::ActiveScene().name() != "Menu") {
            Engine::SceneManager::LoadScene("Menu");
            if (!GameSession::ReachScene("Menu", 10)) {
                state.SkipWithError("the menu did not come back");
                break;
            }
            Engine::Application::StepFrames(3);
        }
        const auto start = std::chrono::steady_clock::now();
        Engine::SceneManager::LoadScene(scene);  // replaced at the end of this frame...
        Engine::Application::StepFrames(1);
        Engine::Application::StepFrames(1);      // ...and this is the level's first frame
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (Engine::SceneManager::ActiveScene().name() != scene) {
            state.SkipWithError(("the level did not load: " + Engine::SceneManager::LastError()).c_str());
            break;
        }
    }
    state.counters["objects"] = [] {
        size_t count = 0;
        for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots())
            root->Walk([&count](Engine::GameObject&) { ++count; return true; });
        return double(count);
    }();
}

// Levels are registered only once their file exists, so a level still being built is left out.
const bool registered = [] {
    for (int level = 1; level <= LEVELS; ++level) {
        const fs::path file = fs::path(TWINROLL_CONTENT_DIR) / "levels" / ("level_" + std::to_string(level) + ".json");
        if (!fs::is_regular_file(file)) continue;
        benchmark::RegisterBenchmark(("BM_LoadLevelFromMenu/Level" + std::to_string(level)).c_str(),
                                     BM_LoadLevelFromMenu, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
