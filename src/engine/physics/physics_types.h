#pragma once
// Small value types of the 2D physics module: body kinds, force modes, surface materials, world-space
// boxes and the result of a ray or shape cast.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// Dynamic bodies are moved by forces and collisions; kinematic ones only by their velocity or by code;
// static ones never move unless code teleports them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: a force applied over the coming step (mass matters). Impulse: an instant change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Surface response of a collider. Friction mixes by geometric mean, bounciness by maximum, between the two
// colliders of a contact.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 center;
    Vec2 size;

    Vec2 extents() const { return size * 0.5f; }
    Vec2 min() const { return center - extents(); }
    Vec2 max() const { return center + extents(); }
    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    bool Intersects(const Bounds2D& o) const {
        Vec2 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
    }
    static Bounds2D FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

// What a ray or shape cast hit. Empty (false) when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;        // where the cast touched the collider
    Vec2 normal;       // surface normal there, pointing back towards the caster
    Vec2 centroid;     // centre of the cast shape at the moment of the hit (the point itself for rays)
    float distance = 0;
    float fraction = 0;  // distance as a fraction of the cast length

    explicit operator bool() const { return static_cast<bool>(collider); }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

}  // namespace Engine
