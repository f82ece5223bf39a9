// Ray, box and overlap queries: the right collider, a sane normal, masks respected, triggers skipped.
#include <gtest/gtest.h>

#include "engine/physics/edge_collider2d.h"
#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class Queries : public PhysicsTestBase {
protected:
    // The base comes first because it resets the physics world that these objects are then added
    // to.
    void SetUp() override {
        PhysicsTestBase::SetUp();
        // Ground's top at y = 0, a wall whose left face is at x = 5, a trigger column at x = 2, and a crate
        // on the "Item" layer sitting on the ground at x = -3.
        Ground("Ground", {0, -0.5f}, {30, 1}, Physics2D::NameToLayer("Ground"));
        // Spans x 5 to 6 and y 0 to 10, so it stands on the ground and catches level casts up to
        // that height.
        Ground("Wall", {5.5f, 5}, {1, 10}, Physics2D::NameToLayer("Wall"));
        // Spans x 1.5 to 2.5 and y 0 to 4, in front of the wall for a cast going right. A cast at
        // y = 1 therefore tells whether triggers count, while one at y = 6 passes above it.
        Trigger("Mist", {2, 2}, {1, 4}, Physics2D::NameToLayer("Trigger"));
        // Spans x -3.5 to -2.5 and y 0 to 1.
        Ground("Crate", {-3, 0.5f}, {1, 1}, Physics2D::NameToLayer("Item"));
    }
};

struct CastCase {
    const char* name;
    bool box;  // box cast of size 1 x 1, else a ray
    Vec2 origin, direction;
    float distance;
    std::vector<std::string> mask;  // empty: the default mask
    bool hitTriggers;
    const char* expected;  // collider's object name, or "" for no hit
    // For a box cast only the coordinate along the direction of travel is compared, so the other
    // one in the table is just a filler.
    Vec2 point, normal;
    float hitDistance;
};

class Casts : public Queries, public testing::WithParamInterface<CastCase> {};

TEST_P(Casts, HitTheRightColliderWithASaneNormal) {
    const CastCase& c = GetParam();
    // This is a global switch, not an argument of the cast, so each case sets it, also when it
    // wants false.
    Physics2D::queriesHitTriggers = c.hitTriggers;
    LayerMask mask = c.mask.empty() ? LayerMask(Physics2D::DEFAULT_RAYCAST_LAYERS) : LayerMask::GetMask(c.mask);
    RaycastHit2D hit = c.box ? Physics2D::BoxCast(c.origin, {1, 1}, 0, c.direction, c.distance, mask)
                             : Physics2D::Raycast(c.origin, c.direction, c.distance, mask);
    // A case without a hit ends here, since there is no collider to look at below. The name in the
    // message is read only if the check fails, which means something was hit.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(hit) << "hit " << hit.collider->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
    // For a box this is how far its centre moves, not the gap from centre to surface: from y = 3 a
    // box of half height 0.5 stops with its centre at 0.5, so 2.5.
    EXPECT_NEAR(hit.distance, c.hitDistance, 0.01f);
    if (!c.box) {
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-3f);
        // The fraction is relative to the length of the cast: 5 m along a 10 m ray is 0.5.
        EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, 1e-3f);
    } else {
        // A flat box side meets a flat face along a whole line, and any point on it is a fair
        // contact, so only the axis of travel is pinned down.
        EXPECT_NEAR(c.direction.x != 0 ? hit.point.x : hit.point.y, c.direction.x != 0 ? c.point.x : c.point.y, 0.01f);
        Vec2 travelled = hit.centroid - c.origin;
        EXPECT_NEAR(travelled.Length(), c.hitDistance, 0.01f);
    }
}

// Some cases differ by one detail only: a ray of 4.9 stops short of ground 5 away, and naming
// "Trigger" in the mask does not bring triggers in while the switch is off. A box that starts
// inside the crate reports distance 0 and a normal against its direction.
INSTANTIATE_TEST_SUITE_P(
    Scene, Casts,
    testing::Values(
        CastCase{"RayDownHitsGround", false, {0, 5}, {0, -1}, 10, {}, false, "Ground", {0, 0}, {0, 1}, 5},
        CastCase{"RayRightHitsWallFace", false, {0, 6}, {1, 0}, 10, {}, false, "Wall", {5, 6}, {-1, 0}, 5},
        CastCase{"RaySkipsTriggerByDefault", false, {0, 1}, {1, 0}, 10, {}, false, "Wall", {5, 1}, {-1, 0}, 5},
        CastCase{"RayHitsTriggerWhenAsked", false, {0, 1}, {1, 0}, 10, {}, true, "Mist", {1.5f, 1}, {-1, 0}, 1.5f},
        CastCase{"RayMaskSkipsGround", false, {0, 5}, {0, -1}, 10, {"Wall"}, false, "", {}, {}, 0},
        CastCase{"RayTooShort", false, {0, 5}, {0, -1}, 4.9f, {}, false, "", {}, {}, 0},
        CastCase{"RayLeftHitsCrateFace", false, {0, 0.5f}, {-1, 0}, 10, {}, false, "Crate", {-2.5f, 0.5f}, {1, 0},
                 2.5f},
        CastCase{"RayMaskPassesCrate", false, {0, 0.5f}, {-1, 0}, 10, {"Ground", "Wall"}, false, "", {}, {}, 0},
        CastCase{"BoxDownLandsOnGround", true, {0, 3}, {0, -1}, 10, {}, false, "Ground", {0, 0}, {0, 1}, 2.5f},
        CastCase{"BoxRightStopsAtWall", true, {0, 6}, {1, 0}, 10, {}, false, "Wall", {5, 0}, {-1, 0}, 4.5f},
        CastCase{"BoxSkipsTrigger", true, {0, 1}, {1, 0}, 10, {"Wall", "Trigger"}, false, "Wall", {5, 0}, {-1, 0},
                 4.5f},
        CastCase{"BoxHitsTriggerWhenAsked", true, {0, 1}, {1, 0}, 10, {}, true, "Mist", {1.5f, 0}, {-1, 0}, 1.0f},
        CastCase{"BoxStartingInsideHitsAtZero", true, {-3, 0.5f}, {0, -1}, 1, {"Item"}, false, "Crate", {0, 0.5f},
                 {0, 1}, 0},
        CastCase{"BoxMaskIgnoresGround", true, {0, 3}, {0, -1}, 10, {"Item"}, false, "", {}, {}, 0}),
    [](auto& info) { return std::string(info.param.name); });

TEST_F(Queries, GroundProbeUnderARestingBallHitsTheGround) {
    // x = 8 is beyond the wall, over bare ground that reaches to x = 15.
    GameObject* ball = Ball("Ball", {8, 2});
    Frames(120);
    // The ball's own probe: a box as wide as its bounds less 0.1, straight down 0.1.
    Bounds2D b = ball->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.size.x, 1.0f, 1e-4f);
    // The resting ball's underside is at about y = 0, within the probe's reach of 0.1. Raised by
    // 0.2, the same probe ends about 0.1 above the ground and must miss.
    RaycastHit2D hit = Physics2D::BoxCast(b.center, {b.size.x - 0.1f, b.size.y}, 0, {0, -1}, 0.1f,
                                          LayerMask::GetMask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Ground");
    // Lifted a little above the ground it no longer hits.
    EXPECT_FALSE(Physics2D::BoxCast(b.center + Vec2(0, 0.2f), {b.size.x - 0.1f, b.size.y}, 0, {0, -1}, 0.1f,
                                    LayerMask::GetMask({"Ground"})));
}

TEST_F(Queries, RaycastAllListsEveryColliderNearestFirst) {
    Physics2D::queriesHitTriggers = true;
    // At y = 0.5 the ray runs above the ground, so the ground is not in the list. The others are
    // met at 6.5, 11.5 and 15, all within the length of 20; Mist needs the trigger switch.
    auto hits = Physics2D::RaycastAll({-10, 0.5f}, {1, 0}, 20, Physics2D::ALL_LAYERS);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Mist", "Wall"}));
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(Queries, RayFromInsideAColliderReportsItAtTheStart) {
    RaycastHit2D hit = Physics2D::Raycast({-3, 0.5f}, {1, 0}, 5, LayerMask::GetMask({"Item"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Crate");
    EXPECT_EQ(hit.distance, 0.0f);
    // There is no surface to take a normal from at the start point, so the expected one is the
    // ray's direction reversed.
    EXPECT_EQ(hit.normal, Vec2(-1, 0));
    // With this off the crate is passed over entirely: the ray leaves through its right face after
    // 0.5, and that does not count as a hit either.
    Physics2D::queriesStartInColliders = false;
    EXPECT_FALSE(Physics2D::Raycast({-3, 0.5f}, {1, 0}, 5, LayerMask::GetMask({"Item"})));
}

TEST_F(Queries, OverlapsFindShapesAndRespectMasksAndTriggers) {
    // The point lies in Mist alone, so even a mask of all layers finds nothing until triggers are
    // switched on.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2}, Physics2D::ALL_LAYERS), nullptr) << "trigger skipped";
    Physics2D::queriesHitTriggers = true;
    ASSERT_NE(Physics2D::OverlapPoint({2, 2}, Physics2D::ALL_LAYERS), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2}, Physics2D::ALL_LAYERS)->name(), "Mist");
    // The circle's centre is 0.3 from the crate's right face and 0.2 above the ground, both less
    // than its radius of 0.5.
    auto around = Physics2D::OverlapCircleAll({-2.2f, 0.2f}, 0.5f, Physics2D::ALL_LAYERS);
    EXPECT_EQ(around.size(), 2u);  // the crate and the ground
    EXPECT_EQ(Physics2D::OverlapCircle({-2.2f, 0.2f}, 0.5f, LayerMask::GetMask({"Item"}))->name(), "Crate");
    EXPECT_EQ(Physics2D::OverlapCircle({-1.0f, 1.0f}, 0.4f, Physics2D::ALL_LAYERS), nullptr);
    // Turned by 45 degrees, the box reaches half its diagonal to the side, about 0.354. From x =
    // 4.8 that gives 5.15, past the wall's face at 5; from 4.4 it gives only 4.75.
    EXPECT_NE(Physics2D::OverlapBox({4.8f, 3}, {0.5f, 0.5f}, 45, Physics2D::ALL_LAYERS), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({4.4f, 3}, {0.5f, 0.5f}, 45, Physics2D::ALL_LAYERS), nullptr);
}

TEST_F(Queries, IgnoreRaycastLayerIsLeftOutOfTheDefaultMask) {
    // The box covers y 2.5 to 3.5, right between the ray's start and the ground, so only its layer
    // decides which of the two is reported.
    Ground("Hidden", {0, 3}, {1, 1}, Physics2D::IGNORE_RAYCAST_LAYER);
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}).collider->name(), "Ground");
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10, Physics2D::ALL_LAYERS).collider->name(), "Hidden");
}

TEST_F(Queries, EdgeCollidersAreHitFromBothSides) {
    auto* o = GameObject::Create("Line");
    o->transform().SetPosition(Vec2{0, 20});
    o->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 0}, {2, 0}});
    RaycastHit2D down = Physics2D::Raycast({0, 25}, {0, -1}, 10);
    RaycastHit2D up = Physics2D::Raycast({0, 15}, {0, 1}, 10);
    ASSERT_TRUE(down);
    ASSERT_TRUE(up);
    EXPECT_EQ(down.collider->name(), "Line");
    EXPECT_EQ(up.collider->name(), "Line");
    // An edge has no inside, so the normal faces the side the ray came from: up for the ray from
    // above, down for the one from below.
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(up.normal.y, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace PhysicsTest
