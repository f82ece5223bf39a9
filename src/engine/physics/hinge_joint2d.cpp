/*
 * Turns the component's fields into a Box2D revolute joint once the bodies it needs exist.
 * TryCreate returns quietly while a body is missing, so it can be called again until it succeeds,
 * and Rebuild destroys the joint and runs it anew. The setters store their value and also pass it
 * to a live joint, so settings made before creation are picked up by TryCreate.
 */
#include "engine/physics/hinge_joint2d.h"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {
namespace {

// True for a handle that was set to a body at some point, even when that body is gone now.
bool WasAssigned(const Ref<Rigidbody2D>& ref) {
    // owner_before compares ownership rather than lifetime, so an expired handle still differs
    // from one never assigned; expired() would be true for both.
    std::weak_ptr<Rigidbody2D> never;
    const auto& w = ref.Weak();
    return w.owner_before(never) || never.owner_before(w);
}

}  // namespace

HingeJoint2D::~HingeJoint2D() {
    if (_world) LeaveWorld();
}

void HingeJoint2D::OnEnable() {
    if (!_world) {
        _world = &PhysicsWorld::Current();
        _world->Add(this);
    }
    // Made at the next step, so code that adds the joint and then sets its fields is heard.
}

void HingeJoint2D::OnDisable() { LeaveWorld(); }

void HingeJoint2D::LeaveWorld() {
    if (!_world) return;
    // Must come before _world is cleared, because DestroyJoint reaches the Box2D world through it.
    DestroyJoint();
    _world->Remove(this);
    _world = nullptr;
}

void HingeJoint2D::DestroyJoint() {
    if (_joint && _world) _world->box2d().DestroyJoint(_joint);
    _joint = nullptr;
}

void HingeJoint2D::TryCreate() {
    if (!_world || _joint) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->body()) return;  // waits for this object's body
    Rigidbody2D* other = connectedBody.Get();
    // Without this test a lost body would look like an empty handle, and the joint would pin this
    // object to the world instead.
    if (!other && WasAssigned(connectedBody)) return;  // the connected body is gone: the joint stays off
    if (other && !other->body()) return;               // waits for the connected body
    if (other == own) {
        spdlog::warn("HingeJoint2D on '{}' is connected to its own body; ignored", name());
        return;
    }
    b2Body* bodyA = other ? other->body() : _world->groundBody();
    b2Body* bodyB = own->body();

    Vec2 worldAnchor = transform().TransformPoint(anchor);
    if (autoConfigureConnectedAnchor) {
        // With the other body's object at (2, 0), unrotated and unscaled, a world anchor of (3, 1)
        // is stored as (1, 1). Mapping it back below gives (3, 1), so both anchors meet.
        connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    }
    Vec2 worldConnected = other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(ToB2(worldConnected));
    def.localAnchorB = bodyB->GetLocalPoint(ToB2(worldAnchor));
    // The angle between the bodies is taken only once. If the body has turned 30 degrees since
    // then, a rebuilt joint still reads 30 and the limits keep their place.
    if (!_hasReference) {
        _referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        _hasReference = true;
    }
    def.referenceAngle = _referenceAngle;
    def.collideConnected = enableCollision;
    def.enableLimit = _useLimits;
    // Limits given in reverse are put in order: 45 and -10 become -10 to 45, as Box2D requires the
    // lower angle not to exceed the upper.
    def.lowerAngle = std::min(_limits.min, _limits.max) * DEG2RAD;
    def.upperAngle = std::max(_limits.min, _limits.max) * DEG2RAD;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motor.motorSpeed * DEG2RAD;
    def.maxMotorTorque = _motor.maxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = static_cast<b2RevoluteJoint*>(_world->box2d().CreateJoint(&def));
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody = body ? body->SelfRef<Rigidbody2D>() : Ref<Rigidbody2D>();
    // The old zero angle was measured against the previous body, so the next creation measures a
    // new one.
    _hasReference = false;
    Rebuild();
}

void HingeJoint2D::Rebuild() {
    DestroyJoint();
    TryCreate();
}

void HingeJoint2D::SetUseLimits(bool use) {
    _useLimits = use;
    if (_joint) _joint->EnableLimit(use);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    _limits = limits;
    if (_joint) {
        _joint->SetLimits(std::min(limits.min, limits.max) * DEG2RAD, std::max(limits.min, limits.max) * DEG2RAD);
    }
}

void HingeJoint2D::SetUseMotor(bool use) {
    _useMotor = use;
    if (_joint) _joint->EnableMotor(use);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    _motor = motor;
    if (_joint) {
        _joint->SetMotorSpeed(motor.motorSpeed * DEG2RAD);
        _joint->SetMaxMotorTorque(motor.maxMotorTorque);
    }
}

float HingeJoint2D::jointAngle() const { return _joint ? _joint->GetJointAngle() * RAD2DEG : 0.0f; }
float HingeJoint2D::jointSpeed() const { return _joint ? _joint->GetJointSpeed() * RAD2DEG : 0.0f; }

}  // namespace Engine
