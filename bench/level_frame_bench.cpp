// Frames of the game's levels against their floors, each pair timed interleaved in the same run:
//  - the idle headless frame of the busiest level (the most live components; both balls at rest) against
//    bare Box2D stepping a copy of that level's own world (same bodies, fixtures, sensors, step, iterations
//    and awake state) as many times as the frames step physics;
//  - the busiest level's headless frames while its solution plays (balls rolling, gates, hazards), against
//    bare Box2D stepping a copy of the world taken just before each frame;
//  - the offscreen 1280x720 frame of levels 1, 8 and the busiest against one opaque full-screen fill, also
//    as nanoseconds per pixel drawn (the pixels the rasteriser wrote for triangles; the pixels copied from
//    the last frame are counted apart, as kept pixels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/layout_record.h"
#include "engine/script/script_driver.h"
#include "floor_pair.h"
#include "game/script/script_run.h"
#include "game_session.h"
#include "world_copy.h"

namespace {

namespace fs = std::filesystem;
using BenchSupport::FloorPair;
using Clock = std::chrono::steady_clock;

// Long enough for the balls to settle, the level's opening to finish and every sprite and text to be cached.
constexpr int SETTLE_FRAMES = 180;
// At 60 frames a second and 50 physics steps, six frames run five steps.
constexpr int WINDOW_FRAMES = 6;
constexpr int WINDOW_STEPS = 5;

double Ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

bool StartLevel(const std::string& level) {
    UserDataModel::UserDataController::LoadUserData();
    if (!Engine::SceneManager::LoadSceneNow(level)) return false;
    Engine::Application::StepFrames(SETTLE_FRAMES);
    return Engine::SceneManager::ActiveScene().name() == level;
}

std::string Busiest() {
    static std::string busiest = [] {
        BenchSupport::GameSession session("busiest");
        return BenchSupport::GameSession::BusiestLevel();
    }();
    return busiest;
}

void StepCopy(b2World& world, int steps) {
    for (int i = 0; i < steps; ++i)
        world.Step(Engine::Time::fixedDeltaTime(), Engine::Physics2D::velocityIterations,
                   Engine::Physics2D::positionIterations);
}

void BM_BusiestLevelIdleHeadlessFrame(benchmark::State& state) {
    const std::string level = Busiest();
    BenchSupport::GameSession session("level-frame");
    if (!StartLevel(level)) {
        state.SkipWithError("the busiest level did not load");
        return;
    }
    FloorPair pair;
    const uint64_t passesBefore = Engine::LayoutRecord::PassCount();
    for (auto _ : state) {
        auto copy = BenchSupport::CopyWorld(Engine::PhysicsWorld::Current().box2d());
        if (state.iterations() % 2 == 0) {
            auto t0 = Clock::now();
            Engine::Application::StepFrames(WINDOW_FRAMES);
            auto t1 = Clock::now();
            StepCopy(*copy, WINDOW_STEPS);
            auto t2 = Clock::now();
            pair.Add(Ns(t0, t1) / WINDOW_FRAMES, Ns(t1, t2) / WINDOW_FRAMES);
        } else {
            auto t0 = Clock::now();
            StepCopy(*copy, WINDOW_STEPS);
            auto t1 = Clock::now();
            Engine::Application::StepFrames(WINDOW_FRAMES);
            auto t2 = Clock::now();
            pair.Add(Ns(t1, t2) / WINDOW_FRAMES, Ns(t0, t1) / WINDOW_FRAMES);
        }
    }
    pair.Report(state, "us", "ratio <= 3, figure <= 10 us");
    // At rest nothing on screen moves, so the UI layout should not have run at all.
    state.counters["layout_passes_per_frame"] =
        double(Engine::LayoutRecord::PassCount() - passesBefore) / double(state.iterations() * WINDOW_FRAMES);
    state.SetLabel(level + "; " + "us; goal ratio <= 3, figure <= 10 us");
}
BENCHMARK(BM_BusiestLevelIdleHeadlessFrame)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_BusiestLevelPlayingHeadlessFrame(benchmark::State& state) {
    const std::string level = Busiest();
    std::string number = level.substr(level.find(' ') + 1);
    const fs::path script = Engine::Paths::Content("levels/solutions/level_" + number + ".script");
    FloorPair pair;
    for (auto _ : state) {
        BenchSupport::GameSession session("level-play");
        UserDataModel::UserDataController::LoadUserData();
        std::string error;
        if (!GamePlay::ScriptRun::StartScript(script.string(), {.quitWhenFinished = true, .quitOnFailure = true},
                                              error) ||
            !Engine::SceneManager::LoadSceneNow(level)) {
            state.SkipWithError("the busiest level's solution did not start");
            return;
        }
        int steps = 0;
        const int counter = Engine::Application::AddPhaseHandler(Engine::FramePhase::Physics, [&] { ++steps; });
        double figure = 0, floor = 0;
        int frames = 0;
        while (GamePlay::ScriptRun::driver().IsRunning() && !Engine::Application::QuitRequested()) {
            auto copy = BenchSupport::CopyWorld(Engine::PhysicsWorld::Current().box2d());
            const int before = steps;
            auto t0 = Clock::now();
            Engine::Application::Step(Engine::Application::HeadlessFrameTime());
            auto t1 = Clock::now();
            StepCopy(*copy, steps - before);
            auto t2 = Clock::now();
            figure += Ns(t0, t1);
            floor += Ns(t1, t2);
            if (++frames % WINDOW_FRAMES == 0) {
                pair.Add(figure / WINDOW_FRAMES, floor / WINDOW_FRAMES);
                figure = floor = 0;
            }
        }
        Engine::Application::RemovePhaseHandler(counter);
        const bool passed = GamePlay::ScriptRun::driver().outcome() == Engine::ScriptOutcome::Passed;
        GamePlay::ScriptRun::Finish();
        if (!passed) {
            state.SkipWithError("the busiest level's solution did not win");
            return;
        }
        state.counters["frames"] = frames;
    }
    pair.Report(state, "us", "ratio <= 3");
    state.SetLabel(level + " (its solution); us; goal ratio <= 3");
}
BENCHMARK(BM_BusiestLevelPlayingHeadlessFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void OffscreenFrame(benchmark::State& state, const std::string& level) {
    BenchSupport::GameSession session("level-draw", Engine::GraphicsMode::Offscreen(1280, 720));
    if (!StartLevel(level)) {
        state.SkipWithError("the level did not load");
        return;
    }
    std::vector<uint32_t> screen(1280 * 720);
    uint32_t fill = 0xFF8040C0;
    FloorPair pair;
    for (auto _ : state) {
        pair.Round([] { Engine::Application::StepFrames(1); },
                   [&] {
                       std::fill(screen.begin(), screen.end(), ++fill | 0xFF000000u);
                       benchmark::DoNotOptimize(screen.data());
                       benchmark::ClobberMemory();
                   });
    }
    const auto& stats = Engine::Graphics::LastFrameStats();
    pair.Report(state, "ms", "ratio <= 40, <= 1.5 ns per pixel");
    state.SetLabel(level + "; ms; goal ratio <= 40, <= 1.5 ns per pixel");
    state.counters["pixels"] = double(stats.pixels);
    state.counters["kept_pixels"] = double(stats.keptPixels);
    state.counters["ns_per_pixel"] = stats.pixels > 0 ? pair.FigureNs() / double(stats.pixels) : 0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["drawables"] = stats.drawables;
}

void BM_Level1OffscreenFrame1280x720(benchmark::State& state) { OffscreenFrame(state, "Level 1"); }
void BM_Level8OffscreenFrame1280x720(benchmark::State& state) { OffscreenFrame(state, "Level 8"); }
void BM_BusiestLevelOffscreenFrame1280x720(benchmark::State& state) { OffscreenFrame(state, Busiest()); }
BENCHMARK(BM_Level1OffscreenFrame1280x720)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level8OffscreenFrame1280x720)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestLevelOffscreenFrame1280x720)->Iterations(60)->Unit(benchmark::kMillisecond);

// The gain of the rasteriser's fast spans: the busiest level's frame drawn with them (the figure) against the
// same frame drawn by the plain one-pixel-at-a-time path (the floor here is the old way, so the ratio is the
// share of the time left), both without the kept pixels so every drawing is rasterised: its nanoseconds per
// pixel are the rasteriser's own, every pixel of the frame drawn.
void BM_BusiestLevelFastSpansAgainstPlain(benchmark::State& state) {
    BenchSupport::GameSession session("level-spans", Engine::GraphicsMode::Offscreen(1280, 720));
    if (!StartLevel(Busiest())) {
        state.SkipWithError("the level did not load");
        return;
    }
    Engine::SoftwareRenderer fast(1280, 720), plain(1280, 720);
    fast.SetStaticLayerCache(false);
    plain.SetStaticLayerCache(false);
    plain.SetFastSpans(false);
    auto draw = [](Engine::Renderer& r) {
        r.BeginFrame(Engine::Camera::main() ? Engine::Camera::main()->backgroundColor : Engine::Color());
        Engine::Graphics::DrawFrame(r);
        r.EndFrame();
    };
    FloorPair pair;
    for (auto _ : state) {
        Engine::Application::StepFrames(1);
        pair.Round([&] { draw(fast); }, [&] { draw(plain); });
    }
    pair.Report(state, "ms", "below 1 (the plain path is the floor)");
    state.SetLabel(Busiest() + "; ms; goal below 1 (the plain path is the floor)");
    state.counters["pixels"] = double(fast.stats().pixels);
    state.counters["ns_per_pixel"] = fast.stats().pixels > 0 ? pair.FigureNs() / double(fast.stats().pixels) : 0;
    state.counters["draw_calls"] = fast.stats().drawCalls;
}
BENCHMARK(BM_BusiestLevelFastSpansAgainstPlain)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
