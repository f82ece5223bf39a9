#pragma once
// A copy of a Box2D world in bare Box2D: the same bodies (type, pose, velocities, damping, gravity scale,
// mass, sleep and awake state), fixtures (shape, density, friction, restitution, sensor flag, filter and the
// engine's layer filter), revolute joints and world settings. The floor of a physics frame: what Box2D alone
// costs to step exactly what the engine steps, without transforms, effectors or contact reports.
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>

namespace BenchSupport {

inline std::unique_ptr<b2World> CopyWorld(const b2World& src) {
    auto dst = std::make_unique<b2World>(src.GetGravity());
    dst->SetAllowSleeping(src.GetAllowSleeping());
    dst->SetWarmStarting(src.GetWarmStarting());
    dst->SetContinuousPhysics(src.GetContinuousPhysics());
    dst->SetSubStepping(src.GetSubStepping());
    // The engine's layer matrix decides which fixtures meet; the copied fixtures keep its user data.
    dst->SetContactFilter(src.GetContactManager().m_contactFilter);
    std::unordered_map<const b2Body*, b2Body*> bodies;
    for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = dst->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            fd.userData = const_cast<b2Fixture*>(f)->GetUserData();
            copy->CreateFixture(&fd);
        }
        if (b->GetType() == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        copy->SetAwake(b->IsAwake());
        bodies[b] = copy;
    }
    for (const b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(const_cast<b2Joint*>(j));
        b2RevoluteJointDef def;
        def.bodyA = bodies[r->GetBodyA()];
        def.bodyB = bodies[r->GetBodyB()];
        def.localAnchorA = r->GetLocalAnchorA();
        def.localAnchorB = r->GetLocalAnchorB();
        def.referenceAngle = r->GetReferenceAngle();
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        def.enableMotor = r->IsMotorEnabled();
        def.motorSpeed = r->GetMotorSpeed();
        def.maxMotorTorque = r->GetMaxMotorTorque();
        def.collideConnected = r->GetCollideConnected();
        dst->CreateJoint(&def);
    }
    return dst;
}

}  // namespace BenchSupport
