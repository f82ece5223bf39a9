// Portals: which side lets a ball in, how it arrives at the paired portal (stopped, pushed, greeted), and
// that it is not sent straight back.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/portal.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

using GamePlay::Direction;
using GamePlay::Portal;

class PortalTest : public ObjectsWorld {
protected:
    // A portal at `at` with its mark at the centre and a 1×1.6 trigger bound to its handlers.
    Portal* MakePortal(const std::string& name, Vec2 at, Direction direction, Vec2 force = {}) {
        Engine::Lifecycle::DeferScope wiring;
        auto* relay = MakeTriggerArea(at, {1, 1.6f}, {"Red", "Blue", "Box"});
        relay->gameObject().name = name;
        GameObject* mark = GameObject::Create("CheckMark", &relay->gameObject());
        auto* portal = relay->gameObject().AddComponent<Portal>();
        portal->checkMark = mark->SelfRef();
        portal->direction = direction;
        portal->force = force;
        portal->audio = Player(name + "Sound", arrival)->SelfRef<Sound::SimpleAudio>();
        relay->onTriggerEnter.AddBoundListener([portal](const std::string& t, GameObject* o) { portal->TriggerEnter(t, o); });
        relay->onTriggerExit.AddBoundListener([portal](const std::string& t, GameObject* o) { portal->TriggerExit(t, o); });
        return portal;
    }
    static void Pair(Portal* a, Portal* b) {
        a->other = b->SelfRef<Portal>();
        b->other = a->SelfRef<Portal>();
    }
    std::shared_ptr<Engine::AudioClip> arrival = Clip("portal", 0.3f);
};

struct EntryCase {
    Direction direction;
    Vec2 ball;  // the mark is at (0, 0)
    bool passes;
};

class PortalEntry : public PortalTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(PortalEntry, SendsABallOnlyOnceItsCentreHasReachedTheMarkFromTheOpenSide) {
    const EntryCase& c = GetParam();
    Portal* portal = MakePortal("In", {0, 0}, c.direction);
    EXPECT_EQ(portal->PassesEntryTest(c.ball), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, PortalEntry,
    testing::Values(EntryCase{Direction::Left, {-0.3f, 5}, true}, EntryCase{Direction::Left, {0.3f, 0}, false},
                    EntryCase{Direction::Left, {0, 3}, true},  // exactly on the mark's vertical line
                    EntryCase{Direction::Right, {0.3f, -5}, true}, EntryCase{Direction::Right, {-0.3f, 0}, false},
                    EntryCase{Direction::Right, {0, 0}, true}, EntryCase{Direction::Top, {4, 0.3f}, true},
                    EntryCase{Direction::Top, {0, -0.3f}, false}, EntryCase{Direction::Top, {0, 0}, true},
                    EntryCase{Direction::Bottom, {-4, -0.3f}, true}, EntryCase{Direction::Bottom, {0, 0.3f}, false},
                    EntryCase{Direction::Bottom, {0, 0}, true}));

TEST_F(PortalTest, InitTurnsThePortalToFaceItsDirection) {
    Portal* portal = MakePortal("P", {0, 0}, Direction::Top);
    for (auto [direction, degrees] : std::vector<std::pair<Direction, float>>{
             {Direction::Left, 90}, {Direction::Right, -90}, {Direction::Top, 0}, {Direction::Bottom, 180}}) {
        portal->direction = direction;
        portal->Init();
        EXPECT_FLOAT_EQ(portal->transform().localEulerAngles().z, degrees);
    }
}

TEST_F(PortalTest, ABallArrivesAtTheOtherMarkStoppedPushedAndGreeted) {
    Portal* in = MakePortal("In", {20, 20}, Direction::Left);
    Portal* out = MakePortal("Out", {-20, 20}, Direction::Right, /*force=*/{6, 2});
    Pair(in, out);
    Ball red = MakeBall("Red", {0, 0});
    red.body->SetVelocity({-5, -7});
    Frames(1);
    in->TelePort(red.object);
    EXPECT_EQ(red.position(), Vec2(-20, 20));
    EXPECT_EQ(red.body->velocity(), Vec2(6, 2));  // the old velocity is gone, only the push is left
    EXPECT_TRUE(out->isSecondPortal());
    Frames(1);
    EXPECT_TRUE(IsPlaying(out->audio.Get(), arrival));
    EXPECT_FALSE(in->audio->Source()->isPlaying());
}

TEST_F(PortalTest, ABodyThatIsNoBallIsMovedButNotPushedNorGreeted) {
    Portal* in = MakePortal("In", {20, 20}, Direction::Left);
    Portal* out = MakePortal("Out", {-20, 20}, Direction::Right, {6, 2});
    Pair(in, out);
    GameObject* box = GameObject::Create("Box");
    auto* body = box->AddComponent<Engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({-1, 0});
    Frames(1);
    in->TriggerEnter("Box", box);  // it came from the left of the mark: passes
    EXPECT_EQ(box->transform().position().xy(), Vec2(-20, 20));
    EXPECT_TRUE(out->isSecondPortal());
    EXPECT_EQ(body->velocity(), Vec2(-1, 0));
    Frames(1);
    EXPECT_FALSE(out->audio->Source()->isPlaying());
}

TEST_F(PortalTest, ABallRollingInComesOutOfThePairAndIsNotSentStraightBack) {
    MakeGround({0, -0.5f}, {60, 1});
    // Both mouths on the floor: rolling right into the left-facing one, out of the right-facing one.
    Portal* in = MakePortal("In", {4, 0.8f}, Direction::Left);
    Portal* out = MakePortal("Out", {-10, 0.8f}, Direction::Right, {4, 0});
    in->checkMark->transform().SetLocalPosition({0, -0.3f, 0});
    out->checkMark->transform().SetLocalPosition({0, -0.3f, 0});
    Pair(in, out);
    Ball blue = MakeBall("Blue", {0, BALL_RADIUS});
    blue.controller->MoveRight(true);
    int frames = 0;
    while (blue.position().x < 3.9f && blue.position().x > -5 && frames < 120) {
        Frames(1);
        ++frames;
    }
    blue.controller->CancelAllMove();
    Frames(1);
    ASSERT_LT(blue.position().x, -5.0f) << "the ball never went through";
    // It lands inside the exit portal and rolls out on its push: no bounce back to the entry.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        ASSERT_LT(blue.position().x, 0.0f) << "sent back after " << i << " frames";
    }
    EXPECT_GT(blue.position().x, -9.9f);  // pushed to the right of the mark
    EXPECT_FALSE(out->isSecondPortal());   // cleared by its own enter or exit

    // Once clear of it, rolling back into the exit portal from its open side teleports normally.
    blue.controller->MoveRight(true);
    Frames(30);
    blue.controller->MoveLeft(true);
    frames = 0;
    while (blue.position().x < 0 && frames < 180) {
        Frames(1);
        ++frames;
    }
    blue.controller->CancelAllMove();
    EXPECT_GT(blue.position().x, 3.0f) << "not sent back through after " << frames << " frames";
}

TEST_F(PortalTest, APortalWithoutAPairSendsNothing) {
    Portal* lonely = MakePortal("Lonely", {0, 0}, Direction::Top);
    Ball red = MakeBall("Red", {0, 2});
    lonely->TriggerEnter("Red", red.object);
    EXPECT_EQ(red.position(), Vec2(0, 2));
}

}  // namespace
}  // namespace ObjectsTest
