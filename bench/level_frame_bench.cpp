// The busiest level (Level 8: three gatehouses, plates, a lever, water, a portal pair, saws, spikes, pickups and
// the full level frame with its controls, HUD and popups) as the game runs it while both balls sit idle: one
// headless frame with nothing drawn, and one frame drawn offscreen at 1280x720 (simulation included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/application.h"
#include "engine/async/main_thread.h"
#include "engine/audio/audio.h"
#include "engine/content/scene_loader.h"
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

constexpr const char* LEVEL = "Level 8";
// Long enough for the balls to settle, the level's opening to finish and every sprite and text to be cached.
constexpr int SETTLE_FRAMES = 180;

// The game as a headless run starts it in the level, on a throw-away data folder.
class LevelSession {
public:
    explicit LevelSession(Engine::GraphicsMode mode) {
        Engine::Application::ResetForTests();
        Engine::Application::SetHeadless(true);
        Engine::Application::SetHeadlessFrameTime(1.0f / 60.0f);
        Engine::MainThread::MarkCurrentAsMain();
        _dir = fs::temp_directory_path() / ("twinroll-level-frame-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        Engine::Paths::SetDataDir(_dir);
        Engine::Storage::OpenMain(_dir / "save.db");
        Engine::Analytics::Set(std::make_shared<Engine::JsonLinesAnalytics>(_dir / "analytics.jsonl"));
        Engine::Input::Install(false);
        Engine::Graphics::Init(mode);
        Engine::Ads::ConfigureDesktop(Engine::AdViewerPolicy::Watch, false);
        Engine::Audio::UseNullBackend();
        Engine::SceneLoader::Install();
        UserDataModel::UserDataController::UnloadUserData();
        UserDataModel::UserDataController::LoadUserData();
        _ok = Engine::SceneManager::LoadSceneNow(LEVEL);
        if (_ok) Engine::Application::StepFrames(SETTLE_FRAMES);
        _ok = _ok && Engine::SceneManager::ActiveScene().name() == LEVEL;
    }
    ~LevelSession() {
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

private:
    fs::path _dir;
    bool _ok = false;
};

void BM_Level8IdleHeadlessFrame(benchmark::State& state) {
    LevelSession session(Engine::GraphicsMode::Null());
    if (!session.ok()) {
        state.SkipWithError("Level 8 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
}
BENCHMARK(BM_Level8IdleHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level8IdleOffscreenFrame1280x720(benchmark::State& state) {
    LevelSession session(Engine::GraphicsMode::Offscreen(1280, 720));
    if (!session.ok()) {
        state.SkipWithError("Level 8 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
    state.counters["drawables"] = Engine::Graphics::LastFrameStats().drawables;
}
BENCHMARK(BM_Level8IdleOffscreenFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
