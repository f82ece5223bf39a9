#pragma once
// Collider2D: the base of the 2D shapes. A collider becomes part of the nearest Rigidbody2D on its object
// or its parents (placed by its pose relative to that body); without one it is a static collider that
// follows its transform when code moves it. The transform's scale scales the shape. Trigger colliders
// (isTrigger) sense overlaps without pushing. Disabling a collider takes its shapes out of the world, which
// ends its contacts (the other side hears an exit).
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;

// Box2D shapes of one collider, in the frame of the body they go on.
struct ShapeList {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2EdgeShape> edges;
    bool empty() const { return circles.empty() && polygons.empty() && edges.empty(); }
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Marks the collider as the area of an effector on the same object.
    bool usedByEffector() const { return _usedByEffector; }
    void SetUsedByEffector(bool used) { _usedByEffector = used; }
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return _material; }
    void SetSharedMaterial(PhysicsMaterial2D material);
    float friction() const { return _material.friction; }
    void SetFriction(float friction);
    float bounciness() const { return _material.bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider is part of; null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return _attached; }
    // World-space box around the shape as the transform places it now; empty while disabled.
    Bounds2D bounds() const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;
    bool OverlapPoint(Vec2 point) const;

    // Unique for the run; orders contact pairs.
    uint64_t id() const { return _id; }
    // Engine-internal.
    const std::vector<b2Fixture*>& fixtures() const { return _fixtures; }
    bool inWorld() const { return _world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Appends the shapes; `toFrame` maps the object's local space into the target frame.
    virtual void CreateShapes(const Affine2D& toFrame, ShapeList& out) const = 0;
    // Call after a shape setting changed: rebuilds the shapes now when the collider is in a world.
    void ShapeChanged();
    // The larger of the two axis scales of a mapping (what radii scale by).
    static float MaxScale(const Affine2D& m);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void JoinWorld();
    void LeaveWorld();
    bool IsLive() const;
    Rigidbody2D* FindBody() const;
    void AttachTo(Rigidbody2D* body);
    void BuildFixtures();
    void DestroyFixtures();
    b2Body* targetBody() const;
    Affine2D FrameMatrix() const;  // this collider's object space -> its body's frame
    void SyncFromTransform();

    bool _isTrigger = false;
    bool _usedByEffector = false;
    Vec2 _offset;
    PhysicsMaterial2D _material;

    uint64_t _id;
    PhysicsWorld* _world = nullptr;
    Rigidbody2D* _attached = nullptr;
    b2Body* _ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> _fixtures;
    Affine2D _builtFrame;
    uint64_t _syncedVersion = 0;
    int _layer = 0;
};

}  // namespace Engine
