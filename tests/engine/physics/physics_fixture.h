#pragma once
// Shared helpers of the physics tests: a fresh engine and physics world per test, builders for the usual
// bodies, and a component that writes down every contact report it hears.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace PhysicsTest {

using namespace Engine;

// Every report as "<Kind> <other object's name>", in the order heard, into a log shared by all recorders
// (so the relative order of reports on different objects can be checked).
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* sharedLog = nullptr) : _shared(sharedLog) {}
    std::vector<std::string> log;
    Collision2D lastCollision;
    Vec2 lastEnterNormal;
    Vec2 lastEnterRelativeVelocity;

    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log) n += e == entry;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (auto& e : log) n += e.rfind(prefix, 0) == 0;
        return n;
    }

    void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter " + other.name()); }
    void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay " + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit " + other.name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        lastCollision = c;
        if (!c.contacts.empty()) lastEnterNormal = c.contacts.front().normal;
        lastEnterRelativeVelocity = c.relativeVelocity;
        Add("CollisionEnter " + c.gameObject()->name);
    }
    void OnCollisionStay2D(Collision2D& c) override { Add("CollisionStay " + c.gameObject()->name); }
    void OnCollisionExit2D(Collision2D& c) override { Add("CollisionExit " + c.gameObject()->name); }

private:
    void Add(const std::string& entry) {
        log.push_back(entry);
        if (_shared) _shared->push_back(name() + ": " + entry);
    }
    std::vector<std::string>* _shared;
};

class PhysicsTestBase : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics2D::ResetForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics2D::ResetForTests();
    }

    // A static box whose top edge is at `top`.
    static GameObject* Ground(const std::string& name, Vec2 center, Vec2 size, int layer = 6) {
        auto* o = GameObject::Create(name);
        o->layer = layer;
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    static GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f, int layer = 8) {
        auto* o = GameObject::Create(name);
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    static GameObject* Trigger(const std::string& name, Vec2 center, Vec2 size, int layer = 10) {
        auto* o = Ground(name, center, size, layer);
        o->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        return o;
    }
    static Rigidbody2D* Body(GameObject* o) { return o->GetComponent<Rigidbody2D>(); }
    static Vec2 Pos(GameObject* o) { return o->transform().position().xy(); }
};

}  // namespace PhysicsTest
