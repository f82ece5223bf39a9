/*
 * Pushes the overlapping bodies with one force per call, then slows them by drag in proportion to
 * their velocity.
 */
#include "engine/physics/area_effector2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Vec2 AreaEffector2D::ForceDirection() const {
    float angle = useGlobalAngle ? forceAngle : forceAngle + transform().rotation();
    return {std::cos(angle * DEG2RAD), std::sin(angle * DEG2RAD)};
}

void AreaEffector2D::Apply(const std::vector<Overlap>& overlaps) {
    float magnitude = forceMagnitude;
    // Drawn once, before the loop, so the bodies share the same variation.
    if (forceVariation != 0) magnitude += Random::Range(-forceVariation, forceVariation);
    b2Vec2 force = ToB2(ForceDirection() * magnitude);
    for (const Overlap& o : overlaps) {
        b2Body* body = o.body;
        if (magnitude != 0) body->ApplyForceToCenter(force, true);
        // The mass factor makes slowing independent of mass: drag 2 at speed 3 decelerates by 6.
        if (drag != 0) body->ApplyForceToCenter(-drag * body->GetMass() * body->GetLinearVelocity(), true);
        if (angularDrag != 0) body->ApplyTorque(-angularDrag * body->GetInertia() * body->GetAngularVelocity(), true);
    }
}

}  // namespace Engine
