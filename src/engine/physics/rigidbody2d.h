#pragma once
// Rigidbody2D: puts its object under 2D physics. The colliders on the object and on its children (down to
// the next Rigidbody2D) become the body's shapes. A dynamic body moves by gravity, forces and collisions
// and writes its pose back to the transform after every step; a kinematic body moves only by its velocity
// or by code; moving the transform by code teleports the body (a kinematic body instead follows with the
// velocity that gets it there in one step, so whatever rides on it is carried by friction).
//
// A dynamic body placed under a moving parent keeps simulating in world space: moving the parent does not
// drag it along (only changing the body's own local position does). A ball on a moving platform is carried
// because the platform is a kinematic body with a velocity, not because it is the ball's parent.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace Engine {

class Collider2D;
class GameObject;
class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }

    // The body's mass whatever the size of its colliders; the colliders only place the centre of mass.
    float mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular damping (per second).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated keeps its shape and place but takes part in nothing.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose in the world (the transform's until the body exists).
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to position over the next step (through its velocity), so contacts along the way are
    // resolved and riders are carried; a static body is teleported.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // Whether any of this body's colliders touches `other` (trigger overlaps count).
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;

    const std::vector<Collider2D*>& attachedColliders() const { return _colliders; }
    // Engine-internal: the Box2D body, null while the component is not in a world.
    b2Body* body() const { return _body; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void JoinWorld();
    void LeaveWorld();
    bool inWorld() const { return _world != nullptr && !_leaving; }
    void CreateBody();
    void DestroyBody();
    // Box2D derives mass from shape areas; this keeps the configured mass and only takes the centre.
    void ApplyMass();
    void AttachCollider(Collider2D* collider);
    void DetachCollider(Collider2D* collider);
    void SyncFromTransform(float dt, double stepEnd, bool teleportOnly);
    void SyncToTransform();
    void RememberTransform();
    // Kinematic bodies moved by per-frame code (tweens): remember where the frame left the transform.
    void SampleAtFrameEnd(double time);
    void ForgetSamples() { _hasSample = _hasRate = _following = false; }
    void DriveTowards(Vec2 target, float targetAngle, float dt);

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    bool _simulated = true;
    Vec2 _velocity;
    float _angularVelocity = 0.0f;

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    bool _leaving = false;
    std::vector<Collider2D*> _colliders;

    // What the transform looked like when we last read or wrote it.
    uint64_t _syncedVersion = 0;
    GameObject* _syncedParent = nullptr;
    Vec2 _syncedLocalPosition;
    float _syncedLocalRotation = 0;

    // Velocity to put back after a step in which the body was driven towards a target.
    bool _restoreVelocity = false;
    Vec2 _savedVelocity;
    float _savedAngularVelocity = 0;  // radians per second
    bool _transformDriven = false;    // a kinematic body following its transform this step
    bool _hasMovePosition = false;
    Vec2 _movePosition;
    bool _hasMoveRotation = false;
    float _moveRotation = 0;

    // A tween moves the transform once per frame while the world steps at its own rate; following the
    // frame samples step by step would give the body (and its riders) a jerky velocity. Instead the
    // motion between frame samples is measured and extrapolated to the end of each step.
    bool _hasSample = false;
    bool _hasRate = false;
    bool _following = false;
    uint64_t _sampleVersion = 0;
    double _sampleTime = 0;
    Vec2 _samplePosition;
    float _sampleAngle = 0;
    Vec2 _rate;             // metres per second
    float _angularRate = 0; // degrees per second
};

}  // namespace Engine
