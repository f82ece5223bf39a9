// One 1280x720 frame of a level-like scene (about 200 sprites and shapes, two balls, particles, world text and
// the HUD) drawn by the offscreen software renderer, and the same frame through the null renderer.
#include <benchmark/benchmark.h>

#include "engine/app/application.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "render_demo.h"

namespace {

void Setup(Engine::GraphicsMode mode) {
    Engine::Application::ResetForTests();
    Engine::Application::SetHeadless(true);
    Engine::Graphics::Init(mode);
    Engine::SceneManager::RegisterBuilder("RenderBench", [](Engine::Scene& s) {
        Engine::RenderDemo::Options o;
        o.extraSprites = 150;
        Engine::RenderDemo::Build(s, o);
    });
    Engine::SceneManager::LoadSceneNow("RenderBench");
    Engine::Application::StepFrames(30);  // particles in flight, every sprite and text line cached
}

void Teardown() {
    Engine::RenderDemo::RemoveHud();
    Engine::Application::ResetForTests();
    Engine::Graphics::Shutdown();
}

void BM_OffscreenFrame1280x720(benchmark::State& state) {
    Setup(Engine::GraphicsMode::Offscreen(1280, 720));
    for (auto _ : state) Engine::Application::StepFrames(1);
    const auto& st = Engine::Graphics::LastFrameStats();
    state.counters["drawables"] = st.drawables;
    state.counters["triangles"] = st.triangles;
    state.counters["batches"] = st.drawCalls;
    Teardown();
}
BENCHMARK(BM_OffscreenFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_NullFrame(benchmark::State& state) {
    Setup(Engine::GraphicsMode::Null());
    for (auto _ : state) Engine::Application::StepFrames(1);
    Teardown();
}
BENCHMARK(BM_NullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
