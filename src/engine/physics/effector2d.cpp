/*
 * Collects the dynamic bodies that touch the effector's trigger areas on each Step and passes them
 * to the derived class's Apply, which is not called when there are none. OnEnable registers the
 * effector with the current PhysicsWorld, OnDisable and the destructor remove it, and a non-null
 * _world marks it as registered.
 */
#include "engine/physics/effector2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Effector2D::~Effector2D() {
    if (_world) LeaveWorld();
}

void Effector2D::OnEnable() {
    if (_world) return;
    _world = &PhysicsWorld::Current();
    _world->Add(this);
}

void Effector2D::OnDisable() { LeaveWorld(); }

void Effector2D::LeaveWorld() {
    if (!_world) return;
    _world->Remove(this);
    _world = nullptr;
}

void Effector2D::Step() {
    std::vector<Overlap> overlaps;
    for (Collider2D* area : gameObject().GetComponents<Collider2D>()) {
        if (!area->isActiveAndEnabled() || !area->usedByEffector() || !area->isTrigger()) continue;
        for (b2Fixture* mine : area->fixtures()) {
            for (b2ContactEdge* e = mine->GetBody()->GetContactList(); e; e = e->next) {
                b2Contact* contact = e->contact;
                if (!contact->IsTouching()) continue;
                // The list holds the contacts of every fixture on the body, so those not involving
                // this area's fixture give null and are skipped.
                b2Fixture* other = contact->GetFixtureA() == mine   ? contact->GetFixtureB()
                                   : contact->GetFixtureB() == mine ? contact->GetFixtureA()
                                                                    : nullptr;
                if (!other || other->IsSensor()) continue;
                b2Body* body = other->GetBody();
                if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
                Collider2D* c = PhysicsWorld::ColliderOf(other);
                if (!c || (useColliderMask && !colliderMask.Contains(c->gameObject().layer))) continue;
                // Entries are kept per body and fixtures are listed once. A body with two fixtures
                // that both lie in two overlapping areas gives one entry with two fixtures, not
                // four.
                auto it = std::find_if(overlaps.begin(), overlaps.end(), [body](auto& o) { return o.body == body; });
                if (it == overlaps.end()) {
                    overlaps.push_back({body, {other}});
                } else if (std::find(it->fixtures.begin(), it->fixtures.end(), other) == it->fixtures.end()) {
                    it->fixtures.push_back(other);
                }
            }
        }
    }
    if (!overlaps.empty()) Apply(overlaps);
}

}  // namespace Engine
