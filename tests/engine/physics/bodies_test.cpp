// Bodies and transforms: falling and landing, code moving transforms, kinematic movers, reparenting,
// compound bodies and the per-scene world.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

// Adds nothing to the base; it names the suite and serves as the base of the parameterised carry
// test.
class Bodies : public PhysicsTestBase {};

TEST_F(Bodies, BallFallsLandsAndWritesItsPoseBack) {
    // Centre -0.5 and height 1 put the top edge at y = 0, so a ball of radius 0.5 comes to rest
    // with its centre at 0.5.
    Ground("Ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("Ball", {0, 5});
    Frames(6);
    float early = Pos(ball).y;
    EXPECT_LT(early, 5.0f) << "the pose is written back while falling";
    EXPECT_LT(Body(ball)->velocity().y, -0.5f);
    Frames(150);
    EXPECT_NEAR(Pos(ball).y, 0.5f, 0.03f) << "rests on the ground's top edge";
    EXPECT_NEAR(Pos(ball).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Body(ball)->velocity().y, 0.0f, 0.05f);
    // Exact equality is intended: the transform receives the body's position, so no rounding may
    // creep in between the two.
    EXPECT_EQ(Body(ball)->position().y, Pos(ball).y);
}

TEST_F(Bodies, GravityIsPerWorldAndScalesPerBody) {
    GameObject* normal = Ball("Normal", {0, 0});
    GameObject* floaty = Ball("Floaty", {5, 0});
    GameObject* still = Ball("Still", {10, 0});
    Body(floaty)->SetGravityScale(0.5f);
    Body(still)->SetGravityScale(0);
    // Set after the balls exist, so the new gravity must also reach bodies already in the world.
    Physics2D::SetGravity({0, -20});
    Frames(30);  // 0.5 s: 25 fixed steps
    float fallNormal = -Pos(normal).y, fallFloaty = -Pos(floaty).y;
    // The formula gives 0.5 * 20 * 0.25 = 2.5. Stepping 25 times by 0.02 s, with velocity updated
    // before position, gives 20 * 0.0004 * 325 = 2.6, so the tolerance has to leave room for the
    // stepping.
    EXPECT_NEAR(fallNormal, 0.5f * 20 * 0.25f, 0.3f);
    // The ratio cancels the stepping error, which allows a much tighter tolerance than the
    // absolute distance does.
    EXPECT_NEAR(fallFloaty / fallNormal, 0.5f, 0.02f);
    EXPECT_EQ(Pos(still).y, 0.0f);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -20));
}

TEST_F(Bodies, CodeMovingATransformTeleportsItsBody) {
    Ground("Ground", {0, -0.5f}, {40, 1});
    GameObject* ball = Ball("Ball", {0, 0.5f});
    Frames(20);
    ball->transform().SetPosition(Vec2{10, 3});
    Frames(1);
    // Teleported, then one step of falling: nowhere in between.
    EXPECT_NEAR(Pos(ball).x, 10.0f, 1e-3f);
    EXPECT_GT(Pos(ball).y, 2.8f);
    EXPECT_NEAR(Body(ball)->position().x, 10.0f, 1e-3f);
}

TEST_F(Bodies, MovingAStaticColliderCarriesItsShapeAndWakesWhatRestsOnIt) {
    GameObject* shelf = Ground("Shelf", {0, -0.5f}, {4, 1});
    GameObject* ball = Ball("Ball", {0, 0.5f});
    Frames(120);  // long enough for the ball to fall asleep
    // A precondition for the rest: if the ball were still awake, its fall would not show that
    // moving the shelf wakes it.
    EXPECT_FALSE(Body(ball)->IsAwake());
    shelf->transform().SetPosition(Vec2{20, -0.5f});
    Frames(60);
    EXPECT_LT(Pos(ball).y, -1.0f) << "the shelf moved away from under the sleeping ball";
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({20, -0.5f}, Physics2D::ALL_LAYERS), shelf->GetComponent<Collider2D>());
    // A ball of radius 0.5 whose centre is below -1 no longer reaches this point, so a hit here
    // could only come from a shape the shelf left behind.
    EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}, Physics2D::ALL_LAYERS), nullptr);
}

// Moves the platform by code every frame, as a tween would.
class Mover : public Component {
public:
    Vec2 speed{2, 0};
    // Scaling by the frame time gives 2 units per second, the same speed as the velocity case of
    // the carry test.
    void Update() override { transform().Translate(Vec3(speed * Time::deltaTime(), 0)); }
};

struct CarryCase {
    const char* name;
    bool byTransform;  // moved by code each frame, or by its own velocity
};

class KinematicCarry : public Bodies, public testing::WithParamInterface<CarryCase> {};

TEST_P(KinematicCarry, MoverCarriesTheBoxRestingOnIt) {
    Ground("Floor", {0, -5}, {200, 1});
    auto* platform = GameObject::Create("Platform");
    // The platform is 0.5 high, so its top is at 0.25 and a box of height 1 rests at 0.75. The box
    // starts at 0.76, just above contact, and 2 units left of centre on a platform reaching from
    // -4 to 4.
    platform->transform().SetPosition(Vec2{0, 0});
    auto* rb = platform->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    platform->AddComponent<BoxCollider2D>()->SetSize({8, 0.5f});

    auto* box = GameObject::Create("Box");
    box->transform().SetPosition(Vec2{-2, 0.76f});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    Frames(30);  // settle

    // Motion starts only after the box has settled, so both cases begin from the same resting
    // contact.
    if (GetParam().byTransform) {
        platform->AddComponent<Mover>();
    } else {
        rb->SetVelocity({2, 0});
    }
    Frames(60);  // friction brings the box up to the platform's speed
    // Start positions are taken a second after the platform sets off, so the slip while the box
    // speeds up is not counted as lost distance.
    float boxStart = Pos(box).x, platformStart = Pos(platform).x;
    Frames(60);
    float platformMoved = Pos(platform).x - platformStart;
    float boxMoved = Pos(box).x - boxStart;
    // 60 frames are one second, so a speed of 2 covers 2 units.
    EXPECT_NEAR(platformMoved, 2.0f, 0.05f);
    EXPECT_NEAR(boxMoved, platformMoved, 0.03f) << "friction carries the box along without slipping";
    // In the transform case this needs the platform's displacement to act as motion in the
    // simulation. If the platform were merely teleported each step, friction would have no speed
    // to pass on to the box.
    EXPECT_NEAR(Body(box)->velocity().x, 2.0f, 0.05f);
    EXPECT_NEAR(Pos(box).y, 0.75f, 0.03f) << "still on top";
}

INSTANTIATE_TEST_SUITE_P(Movers, KinematicCarry,
                         testing::Values(CarryCase{"MovedByCode", true}, CarryCase{"OwnVelocity", false}),
                         [](auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, KinematicMovePositionSweepsThereInOneStep) {
    auto* o = GameObject::Create("Lift");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    o->AddComponent<BoxCollider2D>();
    Frames(1);
    // This sets a target that the next step has to reach. Covering 1 unit in 0.02 s takes a drive
    // velocity of 50, which must be cleared afterwards or the lift would keep flying.
    rb->MovePosition({0, 1});
    // Steps the world directly, so exactly one step runs however frames and fixed steps line up.
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(Pos(o).y, 1.0f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "the drive velocity lasts for that step only";
}

TEST_F(Bodies, DynamicBodyUnderAMovingParentKeepsSimulatingInWorldSpace) {
    auto* carrier = GameObject::Create("Carrier");
    GameObject* ball = Ball("Ball", {0, 10});
    Body(ball)->SetGravityScale(0);
    // The second argument keeps the world position. The carrier is still at the origin, so the
    // ball's local and world positions agree until the carrier jumps.
    ball->SetParent(carrier, true);
    Frames(5);
    carrier->transform().SetPosition(Vec2{7, 0});  // the parent jumps
    Frames(5);
    EXPECT_NEAR(Pos(ball).x, 0.0f, 1e-3f) << "moving the parent does not drag the body";
    EXPECT_NEAR(Pos(ball).y, 10.0f, 1e-3f);
    // The body stays at world x = 0 under a parent at 7, so writing the pose back must produce a
    // local x of 0 - 7 = -7.
    EXPECT_NEAR(ball->transform().localPosition().x, -7.0f, 1e-3f);
    // Moving the body's own placement still teleports it.
    ball->transform().SetLocalPosition({0, 0, 0});
    // Two frames last 0.033 s and so contain at least one 0.02 s step. Local zero under the
    // carrier is world (7, 0).
    Frames(2);
    EXPECT_NEAR(Pos(ball).x, 7.0f, 1e-3f);
    EXPECT_NEAR(Pos(ball).y, 0.0f, 1e-3f);
}

TEST_F(Bodies, ChildCollidersJoinTheNearestBodyAsOneCompoundShape) {
    Ground("Ground", {0, -0.5f}, {40, 1});
    auto* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(Vec2{0, 3});
    auto* rb = cart->AddComponent<Rigidbody2D>();
    // Without this the cart would tip towards its smaller wheel, and the two wheels would not end
    // at the same height.
    rb->SetFreezeRotation(true);
    auto* left = GameObject::Create("Left", cart);
    left->transform().SetLocalPosition({-2, 0, 0});
    left->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* right = GameObject::Create("Right", cart);
    right->transform().SetLocalPosition({2, 0, 0});
    right->transform().SetLocalScale({2, 2, 1});
    auto* big = right->AddComponent<CircleCollider2D>();
    big->SetRadius(0.5f);  // radius 1 after scale
    Frames(150);
    EXPECT_EQ(left->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(big->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliders().size(), 2u);
    // The cart rests on its larger wheel; both wheels move with the body.
    EXPECT_NEAR(Pos(right).y, 1.0f, 0.03f);
    EXPECT_NEAR(Pos(left).y, Pos(right).y, 1e-3f);
    Bounds2D b = big->bounds();
    // The bounds include the object's scale: twice the scaled radius of 1.
    EXPECT_NEAR(b.size.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, Pos(right).x, 1e-4f);
}

TEST_F(Bodies, CollidersFollowBodiesThatComeGoAndChangeParents) {
    // The collider first, the body after: the body takes the collider over.
    auto* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(Vec2{0, 10});
    auto* wheel = GameObject::Create("Wheel", cart);
    auto* circle = wheel->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    auto* rb = cart->AddComponent<Rigidbody2D>();
    // No frame has run since the body was added, so adopting existing child colliders must happen
    // at once and not wait for a step.
    EXPECT_EQ(circle->attachedRigidbody(), rb);

    // Hidden and shown again, the body comes back with its collider.
    Frames(5);
    cart->SetActive(false);
    Frames(5);
    // The component survives deactivation but gives up its simulated body, so code holding rb has
    // to expect null here.
    EXPECT_EQ(rb->body(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(Pos(wheel), Physics2D::ALL_LAYERS), nullptr);
    float y = Pos(cart).y;
    cart->SetActive(true);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // One, not two: coming back must not register the collider a second time.
    EXPECT_EQ(rb->attachedColliders().size(), 1u);
    Frames(5);
    EXPECT_LT(Pos(cart).y, y) << "falls again";

    // Moved under another body, the collider joins that body at the next step.
    auto* other = GameObject::Create("Other");
    other->transform().SetPosition(Vec2{20, 10});
    auto* otherBody = other->AddComponent<Rigidbody2D>();
    // A kinematic body does not fall, so the wheel can be looked for at exactly (20, 10).
    otherBody->SetBodyType(RigidbodyType2D::Kinematic);
    // False keeps the local offset, which is zero here, so the wheel jumps to its new parent
    // instead of staying where it was.
    wheel->SetParent(other, false);
    Frames(2);
    EXPECT_EQ(circle->attachedRigidbody(), otherBody);
    EXPECT_TRUE(rb->attachedColliders().empty());
    EXPECT_NEAR(circle->bounds().center.x, 20.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({20, 10}, Physics2D::ALL_LAYERS), circle);
}

TEST_F(Bodies, RemovingTheBodyLeavesItsCollidersStatic) {
    GameObject* ball = Ball("Ball", {0, 5});
    Frames(10);
    float y = Pos(ball).y;
    Destroy(Body(ball));
    Frames(30);
    auto* c = ball->GetComponent<Collider2D>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // The height was read before the removal took effect, so a little more falling is allowed, but
    // far less than half a second of it.
    EXPECT_NEAR(Pos(ball).y, y, 0.2f);
    EXPECT_EQ(Physics2D::OverlapPoint(Pos(ball), Physics2D::ALL_LAYERS), c);
}

TEST_F(Bodies, MassIsTheConfiguredOneWhateverTheShape) {
    // The radii 0.25 and 2 differ in area by a factor of 64, so a mass derived from the shape
    // would give very different speeds.
    GameObject* small = Ball("Small", {0, 0}, 0.25f);
    GameObject* large = Ball("Large", {5, 0}, 2.0f);
    Body(small)->SetMass(3);
    Body(large)->SetMass(3);
    for (auto* o : {small, large}) {
        Body(o)->SetGravityScale(0);
        Body(o)->AddForce({6, 0}, ForceMode2D::Impulse);
    }
    // An impulse changes velocity at once, so no frame is needed: 6 / 3 = 2 for both balls.
    EXPECT_NEAR(Body(small)->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Body(large)->velocity().x, 2.0f, 1e-4f);
}

TEST_F(Bodies, DegeneratePolygonsMakeNoShapeInsteadOfABogusOne) {
    auto* o = GameObject::Create("Flat");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});  // no area
    EXPECT_TRUE(poly->fixtures().empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, Physics2D::ALL_LAYERS), nullptr);
    // A concave outline is split into convex pieces that together cover the L and not its notch.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // One convex shape cannot cover an L, so at least two are needed. The exact number depends on
    // how the outline is split and is left open.
    EXPECT_GE(poly->fixtures().size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}, Physics2D::ALL_LAYERS), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}, Physics2D::ALL_LAYERS), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}, Physics2D::ALL_LAYERS), nullptr);
}

TEST_F(Bodies, EachSceneGetsAFreshWorldAndPersistentBodiesMoveAlong) {
    // The builder sets gravity during loading, so it must apply to the new scene's world and not
    // to the one being left.
    SceneManager::RegisterBuilder("PhysicsA", [](Scene&) {
        Physics2D::SetGravity({0, -2});
        Ground("Ground", {0, -0.5f}, {10, 1});
    });
    SceneManager::RegisterBuilder("PhysicsB", [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("PhysicsA"));
    // The ground reaches only from -5 to 5, so at x = 50 the ball falls freely in both scenes.
    GameObject* keeper = Ball("Keeper", {50, 0});
    SceneManager::MarkPersistent(*keeper);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -2));
    Frames(10);
    ASSERT_TRUE(SceneManager::LoadSceneNow("PhysicsB"));
    // Gravity belongs to the world, so what scene A set does not carry over, even though the ball
    // does.
    EXPECT_EQ(Physics2D::gravity(), Physics2D::DEFAULT_GRAVITY);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}, Physics2D::ALL_LAYERS), nullptr) << "old scene's ground is gone";
    float y = Pos(keeper).y;
    Frames(10);
    EXPECT_LT(Pos(keeper).y, y - 0.1f) << "the persistent ball still falls in the new world";
    SceneManager::UnregisterBuilder("PhysicsA");
    SceneManager::UnregisterBuilder("PhysicsB");
}

}  // namespace
}  // namespace PhysicsTest
