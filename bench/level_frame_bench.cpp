// The busiest level (Level 8: three gatehouses, plates, a lever, water, a portal pair, saws, spikes, pickups and
// the full level frame with its controls, HUD and popups) as the game runs it while both balls sit idle: one
// headless frame with nothing drawn, and one frame drawn offscreen at 1280x720 (simulation included). And the
// busiest level with moving hazards (Level 10: two saws on their tracks, two striking spikes, the rescue cage),
// its hazards running while the balls sit idle, one headless frame. And the busiest level with guns and lasers
// (Level 14, measured against levels 9, 10 and 13: two rotating hubs of two beams each, two laser guns, two
// flame guns firing on their rhythm), likewise.
#include <benchmark/benchmark.h>

#include "game_session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* LEVEL = "Level 8";
// Long enough for the balls to settle, the level's opening to finish and every sprite and text to be cached.
constexpr int SETTLE_FRAMES = 180;

constexpr const char* MOVING_HAZARDS_LEVEL = "Level 10";
constexpr const char* GUNS_AND_LASERS_LEVEL = "Level 14";

// The level loaded and settled; whether it is showing.
bool StartLevel(const char* level = LEVEL) {
    UserDataModel::UserDataController::LoadUserData();
    if (!Engine::SceneManager::LoadSceneNow(level)) return false;
    Engine::Application::StepFrames(SETTLE_FRAMES);
    return Engine::SceneManager::ActiveScene().name() == level;
}

void BM_Level8IdleHeadlessFrame(benchmark::State& state) {
    BenchSupport::GameSession session("level-frame");
    if (!StartLevel()) {
        state.SkipWithError("Level 8 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
}
BENCHMARK(BM_Level8IdleHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level8IdleOffscreenFrame1280x720(benchmark::State& state) {
    BenchSupport::GameSession session("level-frame", Engine::GraphicsMode::Offscreen(1280, 720));
    if (!StartLevel()) {
        state.SkipWithError("Level 8 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
    state.counters["drawables"] = Engine::Graphics::LastFrameStats().drawables;
}
BENCHMARK(BM_Level8IdleOffscreenFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_Level10MovingHazardsHeadlessFrame(benchmark::State& state) {
    BenchSupport::GameSession session("level-frame");
    if (!StartLevel(MOVING_HAZARDS_LEVEL)) {
        state.SkipWithError("Level 10 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
}
BENCHMARK(BM_Level10MovingHazardsHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level14GunsAndLasersHeadlessFrame(benchmark::State& state) {
    BenchSupport::GameSession session("level-frame");
    if (!StartLevel(GUNS_AND_LASERS_LEVEL)) {
        state.SkipWithError("Level 14 did not load");
        return;
    }
    for (auto _ : state) Engine::Application::StepFrames(1);
}
BENCHMARK(BM_Level14GunsAndLasersHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
