// Contact reports: triggers and collisions heard by both objects, handlers that destroy or disable things
// while reports are being delivered, and the layer collision matrix.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class Contacts : public PhysicsTestBase {
protected:
    // A weightless ball that coasts through the origin from the left.
    GameObject* Coaster(const std::string& name, float speed = 6) {
        // At speed 6 the ball reaches the origin after 4 / 6 = 0.67 s, or 40 frames, and is at x =
        // 8 after 120 frames, well past a small area in the middle.
        GameObject* ball = Ball(name, {-4, 0});
        Body(ball)->SetGravityScale(0);
        Body(ball)->SetVelocity({speed, 0});
        return ball;
    }
    // Returns log.size() when the entry is absent, so callers must check the result against the
    // size before using it.
    static size_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
        return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }
};

TEST_F(Contacts, TriggerReportsEnterStayExitOnceEachToBothObjectsAndTheBody) {
    // The area spans -0.5 to 0.5, so a ball of radius 0.5 overlaps it for x between about -1 and
    // 1. At speed 6 that is a third of a second, or roughly 16 fixed steps.
    GameObject* area = Trigger("Area", {0, 0}, {1, 1});
    auto* areaLog = area->AddComponent<Recorder>();
    // A compound ball: body on the parent, circle on a child; both objects hear the reports.
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition(Vec2{-4, 0});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({6, 0});
    auto* shell = GameObject::Create("Shell", ball);
    shell->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* ballLog = ball->AddComponent<Recorder>();
    auto* shellLog = shell->AddComponent<Recorder>();

    Frames(120);
    for (Recorder* r : {ballLog, shellLog}) {
        EXPECT_EQ(r->Count("TriggerEnter Area"), 1) << r->name();
        EXPECT_EQ(r->Count("TriggerExit Area"), 1) << r->name();
        EXPECT_GE(r->Count("TriggerStay Area"), 2) << r->name();
        // One enter, one exit and the stays must make up the whole log, which rules out reports of
        // any other kind.
        EXPECT_EQ(r->log.size(), 2u + r->Count("TriggerStay Area")) << r->name();
        EXPECT_EQ(r->log.front(), "TriggerEnter Area");
        EXPECT_EQ(r->log.back(), "TriggerExit Area");
    }
    // The area hears the child collider that entered it.
    EXPECT_EQ(areaLog->Count("TriggerEnter Shell"), 1);
    EXPECT_EQ(areaLog->Count("TriggerExit Shell"), 1);
    // Both sides of the pair must hear the same number of stays; a report delivered to only one of
    // them would show up here.
    EXPECT_EQ(areaLog->CountPrefix("TriggerStay Shell"), shellLog->Count("TriggerStay Area"));
    // Passing a trigger does not slow the ball.
    EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-4f);
}

TEST_F(Contacts, StayIsReportedEveryFixedStepWhileInside) {
    Trigger("Area", {0, 0}, {4, 4});
    GameObject* ball = Ball("Ball", {0, 0});
    Body(ball)->SetGravityScale(0);
    auto* log = ball->AddComponent<Recorder>();
    Frames(60);  // one second: 50 fixed steps
    EXPECT_EQ(log->Count("TriggerEnter Area"), 1);
    // The first of the 50 steps reports the enter and the other 49 report a stay. The ball never
    // moves, so stays cannot depend on motion.
    EXPECT_EQ(log->Count("TriggerStay Area"), 49);
}

TEST_F(Contacts, CollisionReportsCarryNormalsAndTheImpact) {
    GameObject* ground = Ground("Ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("Ball", {0, 3});
    auto* ballLog = ball->AddComponent<Recorder>();
    auto* groundLog = ground->AddComponent<Recorder>();
    Frames(100);
    // The checks below read data stored by an enter report, so they mean nothing unless one
    // arrived.
    ASSERT_EQ(ballLog->Count("CollisionEnter Ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter Ball"), 1);
    EXPECT_GT(ballLog->Count("CollisionStay Ground"), 10);
    EXPECT_NEAR(ballLog->lastEnterNormal.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ballLog->lastEnterNormal.y, 1.0f, 1e-3f) << "points from the ground to the ball";
    // Each side gets the normal pointing towards itself, so the ground sees the ball's normal
    // reversed.
    EXPECT_NEAR(groundLog->lastEnterNormal.y, -1.0f, 1e-3f);
    // The ground, still, seen from the falling ball: it comes up at the ball.
    EXPECT_GT(ballLog->lastEnterRelativeVelocity.y, 5.0f);
    // In a report, collider and rigidbody describe the other party, while otherRigidbody is the
    // listener's own. The ground has no body, hence null in the ball's report.
    EXPECT_EQ(ballLog->lastCollision.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(ballLog->lastCollision.rigidbody, nullptr);
    EXPECT_EQ(ballLog->lastCollision.otherRigidbody, Body(ball));
    EXPECT_EQ(groundLog->lastCollision.rigidbody, Body(ball));
}

// Destroys whatever enters it.
class Crusher : public Component {
public:
    bool immediate = false;
    // Not owned. It must be set before the first contact, since the handlers use it without a
    // check, and it must outlive the component.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        // Logged before the destruction, because after DestroyImmediate the other object can no
        // longer be asked for its name.
        log->push_back("crush " + other.name());
        if (immediate) {
            DestroyImmediate(&other.gameObject());
        } else {
            Destroy(&other.gameObject());
        }
    }
    void OnTriggerExit2D(Collider2D& other) override { log->push_back("crusher exit " + other.name()); }
};

// The parameter picks immediate destruction when true and deferred destruction when false.
class DestroyDuringEnter : public Contacts, public testing::WithParamInterface<bool> {};

TEST_P(DestroyDuringEnter, IsSafeAndTheDestroyedOneHearsNothingMore) {
    std::vector<std::string> log;
    GameObject* area = Trigger("Area", {0, 0}, {1, 1});
    auto* crusher = area->AddComponent<Crusher>();
    crusher->immediate = GetParam();
    crusher->log = &log;
    // Two balls enter in the same step; the crusher may run before or after each ball's own report.
    GameObject* first = Coaster("First");
    // Both recorders and the crusher write to one shared log, so the order of reports across
    // objects can be checked. Recorder entries begin with the owner's name and a colon.
    first->AddComponent<Recorder>(&log);
    GameObject* second = Ball("Second", {-4, 0.2f});
    Body(second)->SetGravityScale(0);
    Body(second)->SetVelocity({6, 0});
    second->AddComponent<Recorder>(&log);

    Frames(120);
    for (std::string who : {"First", "Second"}) {
        size_t crushed = IndexOf(log, "crush " + who);
        // Finding the entry is a precondition: with an index equal to the size, the loop below
        // would check nothing and pass.
        ASSERT_LT(crushed, log.size()) << who;
        for (size_t i = crushed + 1; i < log.size(); ++i) {
            // rfind with position 0 tests for a prefix. Entries such as "crusher exit First" do
            // not start with "First:" and so are allowed after the destruction.
            EXPECT_NE(log[i].rfind(who + ":", 0), 0u) << who << " heard " << log[i] << " after being destroyed";
        }
        // The area hears each destroyed ball leave.
        EXPECT_EQ(std::count(log.begin(), log.end(), "crusher exit " + who), 1) << who;
    }
    EXPECT_EQ(SceneManager::ActiveScene().Find("First"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().Find("Second"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Deferred, DestroyDuringEnter, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Immediate, DestroyDuringEnter, testing::Values(true));

struct RemoveCase {
    const char* name;
    bool trigger;
    int how;  // 0: collider disabled, 1: object deactivated, 2: object destroyed
};

class RemoveWhileTouching : public Contacts, public testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveWhileTouching, TheOtherSideHearsOneExit) {
    const RemoveCase& c = GetParam();
    // The floor's top edge is at y = 0 and the ball's centre at 0.5, so the two touch from the
    // start whether the floor is solid or a trigger.
    GameObject* floor = c.trigger ? Trigger("Floor", {0, -0.5f}, {10, 1}) : Ground("Floor", {0, -0.5f}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 0.5f});
    // A trigger holds nothing up, so with gravity on the ball would fall through and produce an
    // exit before the floor is removed.
    if (c.trigger) Body(ball)->SetGravityScale(0);
    auto* log = ball->AddComponent<Recorder>();
    Frames(30);
    std::string kind = c.trigger ? "Trigger" : "Collision";
    ASSERT_EQ(log->Count(kind + "Enter Floor"), 1);
    // Together with the check above, this shows the pair is still open, so the exit counted later
    // can only come from the removal.
    ASSERT_EQ(log->Count(kind + "Exit Floor"), 0);

    if (c.how == 0) floor->GetComponent<Collider2D>()->SetEnabled(false);
    if (c.how == 1) floor->SetActive(false);
    if (c.how == 2) Destroy(floor);
    Frames(60);
    EXPECT_EQ(log->Count(kind + "Exit Floor"), 1);
    // The exit must also be the last entry: no stay may follow once the pair has ended.
    EXPECT_EQ(log->log.back(), kind + "Exit Floor");
    if (!c.trigger) {
        EXPECT_LT(Pos(ball).y, 0.0f) << "the ball falls once the floor is gone";
    }

    // Only the disabled collider can simply be switched on again; in the destroyed case the floor
    // pointer must no longer be used.
    if (c.how == 0) {
        // Back on: a new contact, a new enter.
        floor->GetComponent<Collider2D>()->SetEnabled(true);
        // In the solid case the ball has been falling for a second. It is stopped and put at y =
        // 0.2, where its lower edge at -0.3 lies inside the floor, so contact is certain without
        // gravity.
        Body(ball)->SetGravityScale(0);
        Body(ball)->SetVelocity({0, 0});
        ball->transform().SetPosition(Vec2{0, 0.2f});
        Frames(10);
        EXPECT_EQ(log->Count(kind + "Enter Floor"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveWhileTouching,
                         testing::Values(RemoveCase{"DisabledSolid", false, 0}, RemoveCase{"DisabledTrigger", true, 0},
                                         RemoveCase{"DeactivatedSolid", false, 1},
                                         RemoveCase{"DeactivatedTrigger", true, 1},
                                         RemoveCase{"DestroyedSolid", false, 2},
                                         RemoveCase{"DestroyedTrigger", true, 2}),
                         [](auto& info) { return std::string(info.param.name); });

// Turns its own collider off the moment something enters.
class SelfDisabler : public Component {
public:
    // This switches off the very collider whose report is being delivered, so the delivery loop
    // must cope with a pair ending underneath it.
    void OnTriggerEnter2D(Collider2D&) override { GetComponent<Collider2D>()->SetEnabled(false); }
};

TEST_F(Contacts, DisablingItselfDuringEnterEndsThePairCleanly) {
    GameObject* area = Trigger("Area", {0, 0}, {1, 1});
    area->AddComponent<SelfDisabler>();
    auto* areaLog = area->AddComponent<Recorder>();
    GameObject* ball = Coaster("Ball");
    auto* ballLog = ball->AddComponent<Recorder>();
    Frames(120);
    EXPECT_EQ(areaLog->Count("TriggerStay Ball"), 0);
    // Which side hears the enter first is left open. If the area goes first, the ball may hear
    // nothing at all; if the ball does, it hears one enter and must then get one exit.
    EXPECT_LE(ballLog->Count("TriggerEnter Area"), 1);
    EXPECT_EQ(ballLog->Count("TriggerEnter Area"), ballLog->Count("TriggerExit Area"));
    EXPECT_EQ(ballLog->Count("TriggerStay Area"), 0);
}

TEST_F(Contacts, ShapesMovedOrSwitchedOnOverASleepingBodyAreNoticed) {
    Ground("Ground", {0, -0.5f}, {20, 1});
    auto* box = GameObject::Create("Box");
    box->transform().SetPosition(Vec2{0, 0.5f});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    auto* log = box->AddComponent<Recorder>();
    GameObject* coin = Trigger("Coin", {5, 0.5f}, {0.5f, 0.5f});
    // The lamp surrounds the box from the beginning but is disabled, so it must stay silent until
    // it is switched on.
    GameObject* lamp = Trigger("Lamp", {0, 0.5f}, {2, 2});
    lamp->GetComponent<Collider2D>()->SetEnabled(false);
    Frames(120);
    // The box has to be asleep here, or the test would not show that a change around a sleeping
    // body is noticed.
    ASSERT_FALSE(Body(box)->IsAwake());
    coin->transform().SetPosition(Vec2{0, 0.5f});  // moved by code onto the sleeping box
    // Two frames are 0.033 s and so contain at least one fixed step of 0.02 s; a single frame of
    // 0.017 s might contain none.
    Frames(2);
    EXPECT_EQ(log->Count("TriggerEnter Coin"), 1);
    // The coin's arrival may have woken the box, so it gets time to fall asleep again before the
    // second change.
    Frames(120);
    ASSERT_FALSE(Body(box)->IsAwake());
    lamp->GetComponent<Collider2D>()->SetEnabled(true);  // switched on around it
    Frames(2);
    EXPECT_EQ(log->Count("TriggerEnter Lamp"), 1);
}

TEST_F(Contacts, IgnoredLayerPairsDoNotCollide) {
    int ground = Physics2D::NameToLayer("Ground"), wall = Physics2D::NameToLayer("Wall");
    int player = Physics2D::NameToLayer("Player"), hazard = Physics2D::NameToLayer("Hazard");
    Physics2D::IgnoreLayerCollision(player, ground);
    // The arguments are swapped compared with the call above, so the setting must have been stored
    // for both orders.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ground, player)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics2D::GetLayerCollisionMask(player).Contains(ground));
    Ground("GroundFloor", {0, -0.5f}, {4, 1}, ground);
    Ground("WallFloor", {10, -0.5f}, {4, 1}, wall);
    GameObject* through = Ball("Through", {0, 1}, 0.5f, player);
    GameObject* stops = Ball("Stops", {10, 1}, 0.5f, player);
    // It starts above the ball that falls through and over the same floor, which shows that the
    // ignored pair affects only the player layer.
    GameObject* other = Ball("Other", {0, 4}, 0.5f, hazard);  // another layer still lands on the ground
    auto* log = through->AddComponent<Recorder>();
    Frames(60);
    EXPECT_LT(Pos(through).y, -1.0f);
    // An ignored pair must produce no reports either, not just no push.
    EXPECT_TRUE(log->log.empty());
    EXPECT_NEAR(Pos(stops).y, 0.5f, 0.05f);
    EXPECT_NEAR(Pos(other).y, 0.5f, 0.05f);

    // Changing the matrix or a layer while bodies rest takes effect on the next step.
    Physics2D::IgnoreLayerCollision(player, wall, true);
    // A plain field write with no call into physics, so the engine has to notice the new layer by
    // itself. Player and ground are still ignored from above, and the ball loses its support.
    other->layer = player;
    Frames(30);
    // The two balls fall for different reasons: this one because the matrix changed, the other
    // because its own layer did.
    EXPECT_LT(Pos(stops).y, 0.0f);
    EXPECT_LT(Pos(other).y, 0.0f);
}

}  // namespace
}  // namespace PhysicsTest
