// Loading a level the way a player does: the menu is showing, the level's scene is asked for (as the menu's
// start and next-level buttons do), and the clock runs until the level's first frame has been played — the
// file read, every object and prefab built, Awake and Start run, the first update and layout done. Going back
// to the menu between loads is not timed. One benchmark per shipped level file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "game_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int LEVELS = 8;
constexpr int MAX_BOOT_FRAMES = 600;

using BenchSupport::GameSession;

void BM_LoadLevelFromMenu(benchmark::State& state, int level) {
    GameSession session("level-load");
    if (!Engine::SceneManager::LoadSceneNow("Boot") || !GameSession::ReachScene("Menu", MAX_BOOT_FRAMES)) {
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
