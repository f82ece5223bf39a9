// Cost of physics in a level-sized scene: two rolling balls, 300 static blocks and 20 platforms that code
// moves every frame. (a) a whole headless frame of the engine, (b) the same bodies stepped in bare Box2D,
// and (c) both side by side per physics step, with the engine's overhead as a ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace Engine;

constexpr int STATIC_BLOCKS = 300;
constexpr int MOVERS = 20;
constexpr float FRAME = 1.0f / 60.0f;

// Where block i sits: three staggered rows of floor and ledges.
Vec2 BlockPosition(int i) { return {static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * 6.0f}; }
Vec2 MoverHome(int i) { return {static_cast<float>(i) * 7.0f + 3.0f, 3.0f}; }
float MoverOffset(double t, int i) { return 2.0f * static_cast<float>(std::sin(t * 1.5 + i)); }

// A platform moved by code every frame, as a tween would.
class Shuttle : public Component {
public:
    int index = 0;
    void Update() override {
        Vec2 home = MoverHome(index);
        transform().SetPosition(Vec2{home.x + MoverOffset(Time::time(), index), home.y});
    }
};

// A ball whose velocity is rewritten every frame, as the ball movement does.
class Roller : public Component {
public:
    Rigidbody2D* body = nullptr;
    void Update() override {
        Vec2 v = body->velocity();
        v.x = std::min(v.x + 30.0f * Time::deltaTime(), 7.0f);
        if (transform().position().x > 140) transform().SetPosition(Vec2{2, 2});
        body->SetVelocity(v);
    }
};

void BuildEngineScene() {
    Application::ResetForTests();
    Physics2D::ResetForTests();
    Application::SetHeadless(true);
    for (int i = 0; i < STATIC_BLOCKS; ++i) {
        auto* o = GameObject::Create("Block");
        o->layer = 6;
        o->transform().SetPosition(BlockPosition(i));
        o->AddComponent<BoxCollider2D>()->SetSize({1.4f, 1.0f});
    }
    for (int i = 0; i < MOVERS; ++i) {
        auto* o = GameObject::Create("Platform");
        o->transform().SetPosition(MoverHome(i));
        o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        o->AddComponent<BoxCollider2D>()->SetSize({2.0f, 0.3f});
        o->AddComponent<Shuttle>()->index = i;
    }
    for (int i = 0; i < 2; ++i) {
        auto* o = GameObject::Create(i == 0 ? "Red" : "Blue");
        o->layer = 8;
        o->transform().SetPosition(Vec2{2.0f + 3.0f * static_cast<float>(i), 2});
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        o->AddComponent<Roller>()->body = rb;
    }
    Application::StepFrames(30);  // let everything settle into contact
}

struct BareScene {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> movers;
    std::vector<b2Body*> balls;
    double time = 0;
};

BareScene BuildBareScene() {
    BareScene s;
    s.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    for (int i = 0; i < STATIC_BLOCKS; ++i) {
        b2BodyDef def;
        Vec2 p = BlockPosition(i);
        def.position.Set(p.x, p.y);
        b2Body* b = s.world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.7f, 0.5f);
        b->CreateFixture(&box, 0.0f);
    }
    for (int i = 0; i < MOVERS; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        Vec2 p = MoverHome(i);
        def.position.Set(p.x, p.y);
        b2Body* b = s.world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 0.15f);
        b->CreateFixture(&box, 0.0f);
        s.movers.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(2.0f + 3.0f * static_cast<float>(i), 2);
        b2Body* b = s.world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b->CreateFixture(&circle, 1.0f);
        s.balls.push_back(b);
    }
    return s;
}

// One bare step: the same motion the engine scene has (movers driven by velocity, balls pushed right).
void BareStep(BareScene& s) {
    constexpr float dt = 0.02f;
    s.time += dt;
    for (size_t i = 0; i < s.movers.size(); ++i) {
        Vec2 home = MoverHome(static_cast<int>(i));
        float x = home.x + MoverOffset(s.time, static_cast<int>(i));
        s.movers[i]->SetLinearVelocity({(x - s.movers[i]->GetPosition().x) / dt, 0});
    }
    for (b2Body* b : s.balls) {
        b2Vec2 v = b->GetLinearVelocity();
        v.x = std::min(v.x + 30.0f * dt, 7.0f);
        if (b->GetPosition().x > 140) b->SetTransform({2, 2}, 0);
        b->SetLinearVelocity(v);
    }
    s.world->Step(dt, 8, 3);
}

void BM_EngineFrame(benchmark::State& state) {
    BuildEngineScene();
    for (auto _ : state) Application::Step(FRAME);
    // 50 fixed steps per 60 frames.
    state.counters["fixed_steps_per_frame"] = 5.0 / 6.0;
    Application::ResetForTests();
    Physics2D::ResetForTests();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
    BareScene s = BuildBareScene();
    for (int i = 0; i < 25; ++i) BareStep(s);
    for (auto _ : state) BareStep(s);
    benchmark::DoNotOptimize(s.world.get());
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Both per physics step: 6 engine frames hold 5 steps; the ratio is the engine's time per step over bare
// Box2D's. Everything the engine adds (transform sync in and out, contact reports, the frame's component
// updates) is in the numerator.
void BM_EngineOverBareRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BuildEngineScene();
    BareScene bare = BuildBareScene();
    for (int i = 0; i < 25; ++i) BareStep(bare);
    double engineSeconds = 0, bareSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < 6; ++i) Application::Step(FRAME);
        auto t1 = Clock::now();
        for (int i = 0; i < 5; ++i) BareStep(bare);
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++rounds;
    }
    double steps = static_cast<double>(rounds) * 5;
    double engineUs = engineSeconds / steps * 1e6, bareUs = bareSeconds / steps * 1e6;
    state.counters["engine_us_per_step"] = engineUs;
    state.counters["box2d_us_per_step"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? engineUs / bareUs : 0;
    Application::ResetForTests();
    Physics2D::ResetForTests();
}
BENCHMARK(BM_EngineOverBareRatio)->Unit(benchmark::kMillisecond);

}  // namespace
