// The world fixture (both balls, ground, a spike, a saw, water and a checkpoint) as the game runs it: one
// headless frame with nothing drawn, and one frame drawn offscreen at 1280x720 (simulation included).
#include <benchmark/benchmark.h>

#include "engine/app/application.h"
#include "engine/content/scene_loader.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"

namespace {

void Setup(Engine::GraphicsMode mode) {
    Engine::Application::ResetForTests();
    Engine::Application::SetHeadless(true);
    Engine::Graphics::Init(mode);
    Engine::SceneLoader::Install();
    if (!Engine::SceneManager::LoadSceneNow("world_fixture")) std::abort();
    Engine::Application::StepFrames(60);  // balls settled, every sprite and text cached
}

void Teardown() {
    Engine::Application::ResetForTests();
    Engine::Graphics::Shutdown();
}

void BM_WorldFixtureHeadlessFrame(benchmark::State& state) {
    Setup(Engine::GraphicsMode::Null());
    for (auto _ : state) Engine::Application::StepFrames(1);
    Teardown();
}
BENCHMARK(BM_WorldFixtureHeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldFixtureOffscreenFrame1280x720(benchmark::State& state) {
    Setup(Engine::GraphicsMode::Offscreen(1280, 720));
    for (auto _ : state) Engine::Application::StepFrames(1);
    state.counters["drawables"] = Engine::Graphics::LastFrameStats().drawables;
    Teardown();
}
BENCHMARK(BM_WorldFixtureOffscreenFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
