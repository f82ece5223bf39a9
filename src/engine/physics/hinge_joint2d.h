#pragma once
// HingeJoint2D: pins this object's Rigidbody2D to a point it turns about, on another body
// (`connectedBody`) or in the world. Angles are in degrees; `jointAngle` is this body's rotation relative
// to the connected one (counter-clockwise positive), measured from the pose at which the joint was made,
// and the limits and the motor work on that angle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2RevoluteJoint;

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;

struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 0;
};

struct JointMotor2D {
    float motorSpeed = 0;        // degrees per second
    float maxMotorTorque = 10000;
};

class HingeJoint2D : public Component {
public:
    ~HingeJoint2D() override;

    // Empty: the joint holds the body to a point of the world.
    Ref<Rigidbody2D> connectedBody;
    // Pivot in this object's space.
    Vec2 anchor;
    // Pivot in the connected body's space (or the world's). Worked out from `anchor` when the joint is made
    // while autoConfigureConnectedAnchor is on.
    Vec2 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    JointAngleLimits2D limits() const { return _limits; }
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool use);
    JointMotor2D motor() const { return _motor; }
    void SetMotor(JointMotor2D motor);

    // Rebuilds the joint towards another body (null: the world).
    void SetConnectedBody(Rigidbody2D* body);
    // The joint is made at the next physics step from the fields above; after changing the anchors of a
    // joint already made, call Rebuild.
    void Rebuild();

    float jointAngle() const;
    float jointSpeed() const;
    // Engine-internal: the Box2D joint, null until both bodies exist.
    b2RevoluteJoint* joint() const { return _joint; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void TryCreate();
    void DestroyJoint();
    void OnJointDestroyed() { _joint = nullptr; }
    void LeaveWorld();

    bool _useLimits = false;
    JointAngleLimits2D _limits;
    bool _useMotor = false;
    JointMotor2D _motor;

    PhysicsWorld* _world = nullptr;
    b2RevoluteJoint* _joint = nullptr;
    bool _hasReference = false;
    float _referenceAngle = 0;  // radians, kept so that rebuilding the joint does not move its zero
};

}  // namespace Engine
