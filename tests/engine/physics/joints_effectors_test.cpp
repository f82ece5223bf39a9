// Hinge joints, buoyancy and force areas.
#include <gtest/gtest.h>

#include "engine/physics/area_effector2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class JointsAndEffectors : public PhysicsTestBase {
protected:
    // A 2 m plank, horizontal, hinged at its left end to the world at (0, 5).
    HingeJoint2D* Plank(GameObject** out = nullptr) {
        auto* plank = GameObject::Create("Plank");
        plank->transform().SetPosition(Vec2{1, 5});
        plank->AddComponent<Rigidbody2D>();
        plank->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
        auto* hinge = plank->AddComponent<HingeJoint2D>();
        hinge->anchor = {-1, 0};
        if (out) *out = plank;
        return hinge;
    }
};

struct HingeCase {
    const char* name;
    bool limits;
    float expectedAngle;  // where the plank comes to rest
};

class HingeSwing : public JointsAndEffectors, public testing::WithParamInterface<HingeCase> {};

TEST_P(HingeSwing, HangsDownOrStopsAtTheLimit) {
    GameObject* plank = nullptr;
    HingeJoint2D* hinge = Plank(&plank);
    hinge->SetLimits({-30, 10});
    hinge->SetUseLimits(GetParam().limits);
    Body(plank)->SetAngularDrag(3);
    Body(plank)->SetDrag(3);
    float lowest = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        lowest = std::min(lowest, hinge->jointAngle());
    }
    EXPECT_NEAR(hinge->jointAngle(), GetParam().expectedAngle, 2.0f);
    if (GetParam().limits) {
        EXPECT_GT(lowest, -31.0f) << "the swing never passed the lower limit";
    }
    // The pivot stays where it was anchored.
    Vec2 pivot = plank->transform().TransformPoint({-1, 0});
    EXPECT_NEAR(pivot.x, 0.0f, 0.02f);
    EXPECT_NEAR(pivot.y, 5.0f, 0.02f);
    EXPECT_NEAR(hinge->connectedAnchor.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hinge->connectedAnchor.y, 5.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HingeSwing,
                         testing::Values(HingeCase{"Free", false, -90}, HingeCase{"Limited", true, -30}),
                         [](auto& info) { return std::string(info.param.name); });

TEST_F(JointsAndEffectors, HingeMotorTurnsAtItsSpeedAndBodiesCanBeJoined) {
    auto* hub = GameObject::Create("Hub");
    hub->transform().SetPosition(Vec2{0, 0});
    auto* hubBody = hub->AddComponent<Rigidbody2D>();
    hubBody->SetBodyType(RigidbodyType2D::Kinematic);
    hub->AddComponent<CircleCollider2D>();
    GameObject* plank = nullptr;
    HingeJoint2D* hinge = Plank(&plank);
    Body(plank)->SetGravityScale(0);
    hinge->connectedBody = hubBody->SelfRef<Rigidbody2D>();
    hinge->SetMotor({90, 1000});
    hinge->SetUseMotor(true);
    hinge->SetConnectedBody(hubBody);  // rebuild against the hub
    Frames(30);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1.0f);
    EXPECT_NEAR(Body(plank)->angularVelocity(), 90.0f, 1.0f);
    // The hub moves: the pivot goes with it.
    hubBody->SetVelocity({1, 0});
    Frames(60);
    Vec2 pivot = plank->transform().TransformPoint({-1, 0});
    EXPECT_NEAR(pivot.x, Body(hub)->position().x, 0.02f);
    // Losing the connected body switches the joint off instead of pinning it somewhere else.
    Destroy(hub);
    Frames(2);
    EXPECT_EQ(hinge->joint(), nullptr);
}

class Buoyancy : public JointsAndEffectors {
protected:
    // A 10 m wide pool, 4 m deep with its surface at y = 0, on a floor.
    BuoyancyEffector2D* Pool() {
        Ground("Floor", {0, -4.5f}, {12, 1});
        auto* water = GameObject::Create("Water");
        water->layer = Physics2D::NameToLayer("Water");
        water->transform().SetPosition(Vec2{0, -2});
        auto* box = water->AddComponent<BoxCollider2D>();
        box->SetSize({10, 4});
        box->SetIsTrigger(true);
        box->SetUsedByEffector(true);
        auto* fluid = water->AddComponent<BuoyancyEffector2D>();
        fluid->surfaceLevel = 2;  // the collider's top edge
        fluid->density = 2;
        return fluid;
    }
    GameObject* Crate(const std::string& name, float x, float mass) {
        auto* o = GameObject::Create(name);
        o->transform().SetPosition(Vec2{x, 1});
        o->AddComponent<Rigidbody2D>()->SetMass(mass);
        o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        return o;
    }
};

TEST_F(Buoyancy, FloatsALightBodyAndSinksAHeavyOne) {
    BuoyancyEffector2D* fluid = Pool();
    EXPECT_FLOAT_EQ(fluid->SurfaceY(), 0.0f);
    fluid->linearDrag = 5;
    GameObject* light = Crate("Light", -2, 0.5f);  // a quarter of the water it would displace
    GameObject* heavy = Crate("Heavy", 2, 5.0f);
    Frames(400);
    // Floating: a quarter under water, so the centre sits about a quarter metre above the surface.
    EXPECT_NEAR(Pos(light).y, 0.25f, 0.15f);
    EXPECT_NEAR(Pos(heavy).y, -3.5f, 0.05f) << "on the pool floor";
    EXPECT_LT(std::fabs(Body(light)->velocity().y), 0.2f) << "drag settles the floating crate";
}

TEST_F(Buoyancy, FlowPushesWhatIsInTheWater) {
    BuoyancyEffector2D* fluid = Pool();
    fluid->flowAngle = 0;
    fluid->flowMagnitude = 5;
    GameObject* crate = Crate("Crate", -3, 0.5f);
    Frames(150);
    EXPECT_GT(Pos(crate).x, -2.0f);
}

TEST_F(JointsAndEffectors, AreaEffectorPushesBodiesInsideOnly) {
    Physics2D::SetGravity({0, 0});
    auto* fan = GameObject::Create("Fan");
    fan->transform().SetPosition(Vec2{0, 0});
    fan->transform().SetRotation(90);  // the fan blows along its own up axis...
    auto* area = fan->AddComponent<BoxCollider2D>();
    area->SetSize({4, 4});
    area->SetIsTrigger(true);
    area->SetUsedByEffector(true);
    auto* effector = fan->AddComponent<AreaEffector2D>();
    effector->forceAngle = 0;  // ...which, rotated by 90 degrees, is world up
    effector->forceMagnitude = 10;
    GameObject* inside = Ball("Inside", {0, 0});
    GameObject* outside = Ball("Outside", {10, 0});
    Frames(30);
    EXPECT_GT(Body(inside)->velocity().y, 2.0f);
    EXPECT_NEAR(Body(inside)->velocity().x, 0.0f, 1e-3f);
    EXPECT_EQ(Body(outside)->velocity(), Vec2(0, 0));
    // Switched to a world angle, the same settings push sideways.
    effector->useGlobalAngle = true;
    Body(inside)->SetVelocity({0, 0});
    inside->transform().SetPosition(Vec2{0, 0});
    Frames(10);
    EXPECT_GT(Body(inside)->velocity().x, 0.5f);
    // Only colliders marked usedByEffector make the area.
    area->SetUsedByEffector(false);
    Body(inside)->SetVelocity({0, 0});
    inside->transform().SetPosition(Vec2{0, 0});
    Frames(10);
    EXPECT_EQ(Body(inside)->velocity(), Vec2(0, 0));
}

}  // namespace
}  // namespace PhysicsTest
