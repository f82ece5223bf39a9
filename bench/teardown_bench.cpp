// Scene teardown: what destroying a scene of N objects costs per object, at 100, 1 600 and 6 400 objects,
// against the per-object cost at 100 objects timed in the same run (taking turns). Each object is a level-like
// thing: half are roots with one child each; every object draws a sprite, has a box collider and a
// component with hooks. The cost per object must stay flat as the scene grows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "floor_pair.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

class Ticker : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

void Build(int objects) {
    for (int i = 0; i < objects / 2; ++i) {
        GameObject* root = GameObject::Create("Thing");
        root->transform().SetPosition(Vec2{float(i % 80) * 1.5f, float(i / 80) * 1.5f});
        root->AddComponent<SpriteRenderer>("square");
        root->AddComponent<BoxCollider2D>();
        root->AddComponent<Ticker>();
        GameObject* child = GameObject::Create("Part", root);
        child->AddComponent<SpriteRenderer>("circle");
        child->AddComponent<BoxCollider2D>();
        child->AddComponent<Ticker>();
    }
    Application::StepFrames(2);  // started, drawn, stepped once (a 50 Hz step falls in two frames): as a level is left
}

// Nanoseconds per object to destroy a freshly built scene of that many objects.
double TimeTeardown(int objects) {
    Build(objects);
    const auto start = Clock::now();
    SceneManager::ActiveScene().DestroyAll();
    const auto end = Clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / objects;
}

void BM_SceneTeardownPerObject(benchmark::State& state) {
    Application::ResetForTests();
    Physics2D::ResetForTests();
    Application::SetHeadless(true);
    const int objects = int(state.range(0));
    constexpr int FLOOR_OBJECTS = 100;
    BenchSupport::FloorPair pair;
    for (auto _ : state) {
        if (state.iterations() % 2 == 0) {
            const double figure = TimeTeardown(objects);
            pair.Add(figure, TimeTeardown(FLOOR_OBJECTS));
        } else {
            const double floor = TimeTeardown(FLOOR_OBJECTS);
            pair.Add(TimeTeardown(objects), floor);
        }
    }
    pair.Report(state, "ns", "ratio <= 1.5 (per object, against 100 objects)");
    Application::ResetForTests();
    Physics2D::ResetForTests();
}
BENCHMARK(BM_SceneTeardownPerObject)->Arg(100)->Arg(1600)->Arg(6400)->Iterations(15)->Unit(benchmark::kMicrosecond);

}  // namespace
