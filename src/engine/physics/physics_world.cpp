#include "engine/physics/physics_world.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/effector2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

// Defined with the content registrations; referenced here so that linking the world links them too.
bool PhysicsContentRegistered();

namespace {

std::unique_ptr<PhysicsWorld>& Active() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Worlds replaced while they were stepping (a report handler loaded a scene); freed once that step is over.
std::vector<std::unique_ptr<PhysicsWorld>>& Retired() {
    static std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    return worlds;
}

void PurgeRetired() { Retired().clear(); }

}  // namespace

class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Callbacks(PhysicsWorld& world) : _world(world) {}

    void BeginContact(b2Contact* contact) override { _world._contacts.OnBegin(contact); }
    void EndContact(b2Contact* contact) override { _world._contacts.OnEnd(contact); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        return !Physics2D::GetIgnoreLayerCollision(ca->_layer, cb->_layer);
    }

    void SayGoodbye(b2Joint* joint) override {
        if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) hinge->OnJointDestroyed();
    }
    // Colliders always take their fixtures off a body before the body goes.
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld(Scene* scene)
    : _scene(scene),
      _callbacks(std::make_unique<Callbacks>(*this)),
      _world(std::make_unique<b2World>(ToB2(Physics2D::DEFAULT_GRAVITY))) {
    _world->SetContactListener(_callbacks.get());
    _world->SetContactFilter(_callbacks.get());
    _world->SetDestructionListener(_callbacks.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered forgets this world before the Box2D objects go.
    for (auto* e : _effectors.Snapshot()) e->LeaveWorld();
    for (auto* j : _joints.Snapshot()) j->LeaveWorld();
    for (auto* c : _colliders.Snapshot()) c->LeaveWorld();
    for (auto* b : _bodies.Snapshot()) b->LeaveWorld();
    _contacts.Clear();
    _world->SetContactListener(nullptr);
}

void PhysicsWorld::InstallFrameHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    (void)PhysicsContentRegistered();
    Application::AddPhaseHandler(FramePhase::Physics, [] {
        PurgeRetired();
        if (!Physics2D::autoSimulation) return;
        if (PhysicsWorld* w = Existing()) w->Step(Time::fixedDeltaTime());
    });
    Application::AddPhaseHandler(FramePhase::EndOfFrame, [] {
        PurgeRetired();
        if (PhysicsWorld* w = Active().get()) w->OnFrameEnd();
        // Nothing left anywhere (the engine was torn down between runs or tests): start the next scene
        // from a fresh world with default settings.
        auto& w = Active();
        if (w && w->empty() && SceneManager::ActiveScene().rootCount() == 0 &&
            SceneManager::PersistentScene().rootCount() == 0) {
            w.reset();
        }
    });
    SceneManager::sceneLoaded().AddListener([](const std::string&) { (void)Existing(); });
}

PhysicsWorld* PhysicsWorld::Existing() {
    auto& w = Active();
    if (w && w->_scene != &SceneManager::ActiveScene()) return SwitchToActiveScene();
    return w.get();
}

PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* w = Existing()) return *w;
    InstallFrameHooks();
    Active() = std::make_unique<PhysicsWorld>(&SceneManager::ActiveScene());
    return *Active();
}

PhysicsWorld* PhysicsWorld::SwitchToActiveScene() {
    auto old = std::move(Active());
    // Survivors of the scene change (persistent objects) leave the old world and rebuild in the new one.
    auto bodies = old->_bodies.Snapshot();
    auto colliders = old->_colliders.Snapshot();
    auto joints = old->_joints.Snapshot();
    auto effectors = old->_effectors.Snapshot();
    for (auto* e : effectors) e->LeaveWorld();
    for (auto* j : joints) j->LeaveWorld();
    for (auto* c : colliders) c->LeaveWorld();
    for (auto* b : bodies) b->LeaveWorld();
    if (old->_stepping) {
        Retired().push_back(std::move(old));
    } else {
        old.reset();
    }
    if (bodies.empty() && colliders.empty() && joints.empty() && effectors.empty()) return nullptr;
    Active() = std::make_unique<PhysicsWorld>(&SceneManager::ActiveScene());
    for (auto* b : bodies) b->JoinWorld();
    for (auto* c : colliders) c->JoinWorld();
    for (auto* j : joints) j->OnEnable();
    for (auto* e : effectors) e->OnEnable();
    return Active().get();
}

void PhysicsWorld::DropAll() {
    if (Active() && Active()->_stepping) {
        Retired().push_back(std::move(Active()));
    } else {
        Active().reset();
    }
}

b2Body* PhysicsWorld::groundBody() {
    if (!_ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        _ground = _world->CreateBody(&def);
    }
    return _ground;
}

Vec2 PhysicsWorld::gravity() const { return FromB2(_world->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    _world->SetGravity(ToB2(g));
    // Sleeping bodies would otherwise ignore the new pull until something touches them.
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

void PhysicsWorld::Add(Rigidbody2D* b) { _bodies.Add(b); }
void PhysicsWorld::Remove(Rigidbody2D* b) { _bodies.Remove(b); }
void PhysicsWorld::Add(Collider2D* c) { _colliders.Add(c); }
void PhysicsWorld::Remove(Collider2D* c) { _colliders.Remove(c); }
void PhysicsWorld::Add(HingeJoint2D* j) { _joints.Add(j); }
void PhysicsWorld::Remove(HingeJoint2D* j) { _joints.Remove(j); }
void PhysicsWorld::Add(Effector2D* e) { _effectors.Add(e); }
void PhysicsWorld::Remove(Effector2D* e) { _effectors.Remove(e); }

bool PhysicsWorld::empty() const {
    return _bodies.empty() && _colliders.empty() && _joints.empty() && _effectors.empty();
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

void PhysicsWorld::WakeBodiesNear(b2Body* body) {
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            if (other != self && other->GetType() == b2_dynamicBody && !other->IsAwake()) other->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = body;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
            body->GetWorld()->QueryAABB(&waker, box);
        }
    }
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : _colliders) {
        for (b2Fixture* f : c->_fixtures) f->Refilter();
    }
}

void PhysicsWorld::OnFrameEnd() {
    double now = Time::time();
    for (Rigidbody2D* b : _bodies) b->SampleAtFrameEnd(now);
}

void PhysicsWorld::SyncBeforeStep(float dt, double stepEnd, bool teleportOnly) {
    // Bodies first (they decide where they are), then the colliders placed relative to them.
    for (Rigidbody2D* b : _bodies) b->SyncFromTransform(dt, stepEnd, teleportOnly);
    for (Collider2D* c : _colliders) c->SyncFromTransform();
    for (HingeJoint2D* j : _joints) {
        if (!j->_joint) j->TryCreate();
    }
}

void PhysicsWorld::SyncTransforms() {
    if (_stepping) return;
    SyncBeforeStep(Time::fixedDeltaTime(), _clock, true);
}

void PhysicsWorld::Step(float dt) {
    if (_stepping) {
        spdlog::warn("Physics2D: a step was asked for while the world was already stepping; ignored");
        return;
    }
    _stepping = true;
    // The frame loop runs a step once a whole step's worth of game time has passed, so a step never ends
    // after the frame's time; keep our count of step time in that window (it starts, or restarts after a
    // pause in stepping, half a step back).
    double now = Time::time();
    double stepEnd = _clock + dt;
    if (!_clockValid || stepEnd > now + dt || stepEnd < now - (Application::MAX_FIXED_STEPS_PER_FRAME + 1) * dt) {
        stepEnd = now - 0.5 * dt;
    }
    _clock = stepEnd;
    _clockValid = true;
    SyncBeforeStep(dt, stepEnd, false);
    for (Effector2D* e : _effectors.Snapshot()) e->Step();
    _world->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
    for (Rigidbody2D* b : _bodies) b->SyncToTransform();
    _contacts.Deliver();
    _stepping = false;
}

}  // namespace Engine
