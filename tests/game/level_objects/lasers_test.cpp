// The laser gun, the rotating hub and the flame gun of the shipped templates: where a beam stops and whom it
// kills (measured at its drawn end), the turret's sweep and its switch, the hub's turn, the gun's rhythm.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/fire_gun.h"
#include "game/level_objects/laser.h"
#include "game/level_objects/laser_gun.h"
#include "game/level_objects/rotate_laser.h"
#include "terrain_world.h"

namespace BallTest {
namespace {

Vec2 Heading(float degrees) {
    const float a = degrees * Engine::DEG2RAD;
    return {std::cos(a), std::sin(a)};
}

class LaserTest : public TerrainTest::TerrainWorld {
protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        cp = MakeCheckPoint({-8, 1});
    }
    // A gun at (x, 0) aiming straight up, its beam from (x, 0.5).
    LaserGun* GunUp(std::vector<std::string> tags, float x = 0) {
        gun = PlaceAt<LaserGun>("laser_gun", {x, 0});
        gun->collisionTags = std::move(tags);
        gun->laser->checkPoint = cp->SelfRef<CheckPoint>();
        return gun;
    }
    const std::vector<Vec2>& Drawn() const { return gun->laser->laserLine->points; }
    Vec2 Glow() const { return gun->laser->end->transform().position().xy(); }

    CheckPoint* cp = nullptr;
    LaserGun* gun = nullptr;
};

TEST_F(LaserTest, ABeamWithNothingInItsWayRunsItsFullReachWithItsGlowAtTheEnd) {
    GunUp({"Red", "Blue"});
    Frames(2);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0], Vec2(0, 0.5f));
    EXPECT_NEAR(Drawn()[1].y, 0.5f + gun->maxRange, 1e-3f);
    EXPECT_NEAR(gun->laser->distance(), gun->maxRange, 1e-3f);
    EXPECT_NEAR(Glow().y, 0.5f + gun->maxRange, 1e-3f);
    EXPECT_FLOAT_EQ(gun->laser->laserPoints()[1].z, Laser::BEAM_DEPTH);
    // The texture repeats along the beam and runs outwards on game time.
    EXPECT_FLOAT_EQ(gun->laser->laserLine->textureLength, gun->laser->textureLengthScale);
    EXPECT_FLOAT_EQ(gun->laser->laserLine->scrollSpeed, gun->laser->textureScrollSpeed);
}

// A wall or a box across the beam stops it where it meets it: the line is drawn to there, the glow sits
// there, and a ball behind is not hurt.
TEST_F(LaserTest, AWallOrABoxInTheWayStopsTheBeamAtItAndShieldsTheBallBehind) {
    struct Case {
        const char* what;
        int layer;
        bool dynamic;
    };
    const Case cases[] = {{"a wall", GROUND_LAYER, false}, {"a box", 0, true}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20;  // each case well away from the others
        GunUp({"Red", "Blue"}, x);
        GameObject* block = MakeGround({x, 4.5f}, {1, 1}, c.layer);  // its bottom face at y = 4
        if (c.dynamic) block->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
        Ball red = MakeBall("Red", {x, 7});
        Frames(3);
        ASSERT_EQ(Drawn().size(), 2u);
        EXPECT_NEAR(Drawn()[1].y, 4, 1e-3f);
        EXPECT_NEAR(Glow().y, 4, 1e-3f);
        EXPECT_NEAR(gun->laser->distance(), 3.5f, 1e-3f);
        EXPECT_FALSE(red.health->IsDie());
    }
}

// Whom a beam kills depends on its tags: a ball it does not list stops it like a wall and shields what lies
// behind; a listed ball dies and the beam is not drawn while it touches it.
TEST_F(LaserTest, ABeamKillsTheBallsItListsAndIsStoppedByTheOthers) {
    struct Case {
        std::vector<std::string> tags;
        std::string front;
        bool frontDies;
    };
    const Case cases[] = {
        {{"Red"}, "Blue", false},
        {{"Red"}, "Red", true},
        {{"Blue"}, "Red", false},
        {{"Red", "Blue"}, "Blue", true},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front + " in front of a beam for " + c.tags.front());
        x += 20;
        GunUp(c.tags, x);
        Ball front = MakeBall(c.front, {x, 3});
        Ball behind = MakeBall(c.front == "Red" ? "Blue" : "Red", {x, 6});
        Frames(3);
        EXPECT_EQ(front.health->IsDie(), c.frontDies);
        EXPECT_FALSE(behind.health->IsDie()) << "the front ball shields the one behind";
        if (c.frontDies) {
            EXPECT_EQ(front.health->reviveCheckPoint(), cp);
        } else {
            ASSERT_EQ(Drawn().size(), 2u);
            EXPECT_NEAR(Drawn()[1].y, front.position().y - BALL_RADIUS, 0.01f) << "stopped at the ball's edge";
        }
    }
}

TEST_F(LaserTest, TheBeamIsNotDrawnWhileItTouchesABallItKills) {
    GunUp({"Red"});
    Ball red = MakeBall("Red", {0, 3});
    Frames(2);
    ASSERT_TRUE(red.health->IsDie());
    EXPECT_EQ(gun->laser->laserPoints().size(), 1u);
    EXPECT_EQ(Drawn().size(), 1u);
    EXPECT_FLOAT_EQ(gun->laser->distance(), 0);
}

// A sweeping turret starts at its start angle but sweeps between start + 90° and end + 90°.
TEST_F(LaserTest, ASweepingTurretStartsAtItsStartAngleAndSweepsBetweenItsAnglesTurnedAQuarter) {
    GunUp({"Red"});
    gun->autoMoving = true;
    gun->startAngle = 0;
    gun->endAngle = 45;
    gun->rotateTime = 1;
    gun->delayTime = 0.5f;
    Frames(1);
    _frame = 0;
    const struct {
        float time, angle;
    } moments[] = {{0, 0}, {0.45f, 0}, {1.55f, 135}, {3.05f, 90}, {4.55f, 135}, {6.05f, 90}};
    for (const auto& m : moments) {
        At(m.time);
        const Vec2 want = Heading(m.angle + 90);  // the beam leaves along the turret's up axis
        EXPECT_NEAR(gun->laser->direction().x, want.x, 1e-3f) << "at " << m.time << " s";
        EXPECT_NEAR(gun->laser->direction().y, want.y, 1e-3f) << "at " << m.time << " s";
    }
    // Paused, it holds its aim.
    At(6.8f);
    const Vec2 caught = gun->laser->direction();
    Engine::Time::SetTimeScale(0);
    Frames(90);
    EXPECT_EQ(gun->laser->direction(), caught);
}

TEST_F(LaserTest, AGunThatStartsOffShowsNoBeamAndMakesNoSoundUntilSwitchedOnAndStopsItsSweepWhenOff) {
    GunUp({"Red"});
    gun->active = false;
    gun->autoMoving = true;
    gun->startAngle = 0;
    gun->endAngle = 90;
    gun->rotateTime = 2;
    gun->delayTime = 0;
    Ball red = MakeBall("Red", {0, 3});
    Frames(30);
    EXPECT_FALSE(gun->laser->gameObject().activeSelf());
    EXPECT_FALSE(gun->audio->IsPlaying());
    EXPECT_FALSE(red.health->IsDie());
    EXPECT_EQ(gun->gun->transform().rotation(), 0) << "no sweep while off";

    gun->TurnOn();
    EXPECT_TRUE(gun->laser->gameObject().activeSelf());
    EXPECT_TRUE(gun->audio->IsPlaying());
    EXPECT_EQ(gun->laser->collisionTags(), std::vector<std::string>{"Red"});
    EXPECT_FLOAT_EQ(gun->laser->maxDistance(), gun->maxRange);
    Frames(60);  // half way to 180°
    const float halfWay = gun->gun->transform().rotation();
    EXPECT_NEAR(halfWay, 90, 3);

    gun->TurnOff();
    Frames(60);
    EXPECT_FALSE(gun->laser->gameObject().activeSelf());
    EXPECT_FALSE(gun->audio->IsPlaying());
    EXPECT_FLOAT_EQ(gun->gun->transform().rotation(), halfWay) << "stopped where it was";

    gun->TurnOn();  // sweeps on from there with a new sweep
    Frames(30);
    EXPECT_GT(gun->gun->transform().rotation(), halfWay + 10);
}

// ---- Rotating hub ----

TEST_F(LaserTest, AHubTurnsOnceEverySpeedSecondsCarryingItsBeamsAndStopsWhilePaused) {
    auto* hub = PlaceAt<RotateLaser>("rotate_laser", {});
    hub->speed = 6;
    hub->clockWise = true;
    for (auto& l : hub->lasers) l->checkPoint = cp->SelfRef<CheckPoint>();
    Frames(1);
    _frame = 0;
    const struct {
        float time, angle;  // of the first beam
    } moments[] = {{0, 90}, {1.5f, 0}, {3, -90}, {6, 90}, {7.5f, 0}};
    for (const auto& m : moments) {
        At(m.time);
        const Vec2 want = Heading(m.angle);
        EXPECT_NEAR(hub->lasers[0]->direction().x, want.x, 0.02f) << "at " << m.time << " s";
        EXPECT_NEAR(hub->lasers[0]->direction().y, want.y, 0.02f) << "at " << m.time << " s";
        EXPECT_NEAR(hub->lasers[1]->direction().x, -want.x, 0.02f) << "the second beam points the other way";
    }
    EXPECT_FLOAT_EQ(hub->lasers[0]->maxDistance(), hub->maxRange);
    const Vec2 caught = hub->lasers[0]->direction();
    Engine::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(hub->lasers[0]->direction(), caught);
}

TEST_F(LaserTest, AHubsBeamKillsABallItSweepsOverWithinItsReach) {
    auto* hub = PlaceAt<RotateLaser>("rotate_laser", {});
    hub->speed = 6;
    hub->clockWise = true;
    for (auto& l : hub->lasers) l->checkPoint = cp->SelfRef<CheckPoint>();
    MakeGround({0, -1}, {40, 1});
    Ball red = MakeBall("Red", {3, 0});
    Ball far = MakeBall("Blue", {-hub->maxRange - 2, 0});
    Frames(1);
    _frame = 0;
    EXPECT_FALSE(DiesBy(red, 1.2f));
    EXPECT_TRUE(DiesBy(red, 1.6f));
    EXPECT_FALSE(DiesBy(far, 3.2f)) << "out of the beam's reach";
}

// ---- Flame gun ----

class FireGunTest : public LaserTest {
protected:
    void SetUp() override {
        LaserTest::SetUp();
        fire = PlaceAt<FireGun>("fire_gun", {});
        fire->checkPoint = cp->SelfRef<CheckPoint>();
        fire->delayStart = 2;
        fire->delay = 1;
        Frames(1);
        _frame = 0;
    }
    FireGun* fire = nullptr;
};

TEST_F(FireGunTest, FiresFirstAfterItsStartDelayAndRestThenAfterEachAnimationAndRest) {
    GunFigure* figure = fire->animation.Get();
    ASSERT_NE(figure, nullptr);
    At(2.95f);
    EXPECT_EQ(fire->shots(), 0);
    EXPECT_FALSE(figure->flame->activeSelf());
    At(3.05f);
    EXPECT_EQ(fire->shots(), 1);
    auto entry = figure->AnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "fire");
    const float length = entry->duration();
    At(3.5f);
    EXPECT_GT(figure->reach(), 0.9f) << "the flame is out";
    EXPECT_TRUE(figure->hitArea->activeSelf());
    At(3 + length + 0.5f);
    EXPECT_FALSE(figure->hitArea->activeSelf()) << "and back in during the rest";
    EXPECT_EQ(fire->shots(), 1);
    At(3 + length + 1.1f);
    EXPECT_EQ(fire->shots(), 2);
}

TEST_F(FireGunTest, StopsWhileTheLevelIsPaused) {
    At(3.3f);
    const float reach = fire->animation->reach();
    Engine::Time::SetTimeScale(0);
    Frames(300);
    EXPECT_FLOAT_EQ(fire->animation->reach(), reach);
    EXPECT_EQ(fire->shots(), 1);
}

TEST_F(FireGunTest, TheFlameKillsABallInFrontWithTheGunsKnockBackAndCheckpoint) {
    MakeGround({2.6f, -0.9f}, {3, 1});
    Ball red = MakeBall("Red", {2.6f, 0.1f});
    EXPECT_FALSE(DiesBy(red, 2.9f)) << "no flame, no harm";
    ASSERT_TRUE(DiesBy(red, 3.4f));
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
    EXPECT_GT(hitVelocity.x, 3) << "pushed away by the gun's knock-back";
}

// The knock-back is set along the gun: its first part pushes along the flame, its second across it. A gun
// turned in the level pushes the same way relative to itself.
TEST_F(FireGunTest, TheKnockBackTurnsWithTheGun) {
    fire->addForce = {4, 1};
    struct Case {
        float rotation;
        Vec2 push;
    };
    const Case cases[] = {{0, {4, 1}}, {-90, {1, -4}}, {90, {-1, 4}}, {180, {-4, -1}}};
    float x = 0;
    for (const Case& c : cases) {
        fire->transform().SetRotation(c.rotation);
        Ball red = MakeBall("Red", {x += 3, 6});  // at rest, out of the flame's way
        fire->TriggerEnter("", red.object);
        EXPECT_NEAR(red.body->velocity().x, c.push.x, 1e-3f) << "gun turned " << c.rotation;
        EXPECT_NEAR(red.body->velocity().y, c.push.y, 1e-3f) << "gun turned " << c.rotation;
    }
}

TEST_F(FireGunTest, AGunFacingDownPushesTheBallItBurnsAwayFromItNotUpIntoIt) {
    fire->transform().SetPosition(Vec3(0, 2.6f, 0));
    fire->transform().SetRotation(-90);
    MakeGround({0.1f, -0.9f}, {3, 1});
    Ball red = MakeBall("Red", {0.1f, 0.1f});
    EXPECT_FALSE(DiesBy(red, 2.9f)) << "no flame, no harm";
    ASSERT_TRUE(DiesBy(red, 3.4f)) << "the flame reaches down to the ball";
    EXPECT_LT(hitVelocity.y, -3) << "pushed down, away from the gun";
}

}  // namespace
}  // namespace BallTest
