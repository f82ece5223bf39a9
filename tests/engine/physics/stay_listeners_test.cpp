// Stay reports skip components that leave the stay hooks alone; these cases check that every component that
// does override them still hears every step, whatever sits beside it on the object and whenever it came.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

// Hears only enters and exits: the stay hooks are Component's own.
struct EnterOnly : Component {
    int enters = 0;
    void OnCollisionEnter2D(Collision2D&) override { ++enters; }
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};

// Counts the stays it hears.
struct StayCounter : Component {
    int collisionStays = 0, triggerStays = 0;
    void OnCollisionStay2D(Collision2D&) override { ++collisionStays; }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
};

class StayListeners : public PhysicsTestBase {};

TEST_F(StayListeners, EveryOverriderHearsEveryStepBesideComponentsThatDoNot) {
    Ground("Ground", {0, -0.5f}, {20, 1});
    Trigger("Area", {0, 0.5f}, {4, 4});
    GameObject* ball = Ball("Ball", {0, 0.5f});  // resting on the ground, inside the area
    auto* quiet = ball->AddComponent<EnterOnly>();
    auto* early = ball->AddComponent<StayCounter>();
    auto* log = ball->AddComponent<Recorder>();
    Frames(60);
    EXPECT_EQ(quiet->enters, 2);
    ASSERT_GT(log->Count("CollisionStay Ground"), 40);
    EXPECT_EQ(early->collisionStays, log->Count("CollisionStay Ground"));
    EXPECT_EQ(early->triggerStays, log->Count("TriggerStay Area"));

    // One that comes after the quiet ones were left out, and one switched off for a while.
    auto* late = ball->AddComponent<StayCounter>();
    const int triggerStaysWhenLateCame = log->Count("TriggerStay Area");
    early->SetEnabled(false);
    Frames(30);
    const int earlyWhileOff = early->collisionStays;
    early->SetEnabled(true);
    const int before = log->Count("CollisionStay Ground");
    const int lateBefore = late->collisionStays;
    Frames(30);
    const int stays = log->Count("CollisionStay Ground") - before;
    EXPECT_GT(stays, 20);
    EXPECT_EQ(late->collisionStays - lateBefore, stays);
    EXPECT_EQ(early->collisionStays - earlyWhileOff, stays);
    EXPECT_EQ(late->triggerStays, log->Count("TriggerStay Area") - triggerStaysWhenLateCame);
}

}  // namespace
}  // namespace PhysicsTest
