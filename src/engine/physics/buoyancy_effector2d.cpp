#include "engine/physics/buoyancy_effector2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

struct Submersion {
    float area = 0;           // whole shape
    float submerged = 0;      // part below the surface
    b2Vec2 centroid{0, 0};    // of the submerged part
};

// Area and centroid height of the part of a circle below the line y = surface.
Submersion CircleBelow(b2Vec2 c, float r, float surface) {
    Submersion s;
    s.area = PI * r * r;
    float h = surface - (c.y - r);  // depth of the circle's lowest point below the surface
    if (h <= 0) return s;
    if (h >= 2 * r) {
        s.submerged = s.area;
        s.centroid = c;
        return s;
    }
    // Circular segment of height h.
    float d = r - h;  // distance from the centre to the chord, negative when more than half is under
    float segment = r * r * std::acos(d / r) - d * std::sqrt(std::max(0.0f, r * r - d * d));
    float chordHalf = std::sqrt(std::max(0.0f, r * r - d * d));
    float centroidBelowCentre = segment > 1e-9f ? (2.0f * chordHalf * chordHalf * chordHalf) / (3.0f * segment) : r;
    s.submerged = segment;
    s.centroid = {c.x, c.y - centroidBelowCentre};
    return s;
}

Submersion ShapeBelow(b2Fixture* f, float surface) {
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        return CircleBelow(b2Mul(xf, circle->m_p), circle->m_radius, surface);
    }
    Submersion s;
    b2MassData md;
    shape->ComputeMass(&md, 1.0f);
    s.area = md.mass;
    if (s.area <= 0) return s;
    // Other shapes: the fraction of their bounding box's height that is under.
    b2AABB box;
    shape->ComputeAABB(&box, xf, 0);
    float height = box.upperBound.y - box.lowerBound.y;
    float under = std::clamp(surface - box.lowerBound.y, 0.0f, height);
    if (under <= 0 || height <= 0) return s;
    s.submerged = s.area * under / height;
    s.centroid = {0.5f * (box.lowerBound.x + box.upperBound.x), box.lowerBound.y + 0.5f * under};
    return s;
}

}  // namespace

float BuoyancyEffector2D::SurfaceY() const { return transform().TransformPoint({0, surfaceLevel}).y; }

void BuoyancyEffector2D::Apply(const std::vector<Overlap>& overlaps) {
    float surface = SurfaceY();
    b2Vec2 g = overlaps.front().body->GetWorld()->GetGravity();
    float flow = flowMagnitude;
    if (flowVariation != 0) flow += Random::Range(-flowVariation, flowVariation);
    b2Vec2 flowDir{std::cos(flowAngle * DEG2RAD), std::sin(flowAngle * DEG2RAD)};
    for (const Overlap& o : overlaps) {
        b2Body* body = o.body;
        float total = 0, under = 0;
        for (b2Fixture* f : o.fixtures) {
            Submersion s = ShapeBelow(f, surface);
            total += s.area;
            under += s.submerged;
            // The displaced fluid's weight pushes up through the centre of the displaced part, which also
            // rights a tilted body.
            if (s.submerged > 0) body->ApplyForce(-density * s.submerged * g, s.centroid, true);
        }
        if (total <= 0 || under <= 0) continue;
        float fraction = std::min(1.0f, under / total);
        float mass = body->GetMass();
        body->ApplyForceToCenter(-linearDrag * fraction * mass * body->GetLinearVelocity(), true);
        body->ApplyTorque(-angularDrag * fraction * body->GetInertia() * body->GetAngularVelocity(), true);
        if (flow != 0) body->ApplyForceToCenter(flow * fraction * flowDir, true);
    }
}

}  // namespace Engine
