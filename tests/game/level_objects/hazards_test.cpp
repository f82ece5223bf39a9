// Spikes, saws and water hitting balls through their trigger relays, and the water's size-following box
// and surface.
#include <gtest/gtest.h>

#include "engine/physics/buoyancy_effector2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/damage_object.h"
#include "game/level_objects/saw.h"
#include "game/level_objects/spike.h"
#include "game/level_objects/water.h"
#include "game/level_objects/water_effect.h"
#include "game/level_play/ball_world.h"
#include "game/level_play/tag_manager.h"

namespace BallTest {
namespace {

// The level controller as the hazards see it: counts deaths and remembers whether the dying ball was
// already marked as in water when its death was reported.
class WatchingController : public GamePlayController {
public:
    // Filled by the tests that look at the water mark. While it is empty, deaths are still counted
    // but nothing is recorded.
    std::vector<CharacterMovement*> balls;
    std::vector<bool> inWaterAtDeath;
    void CharacterDie() override {
        // The base class keeps the deathCount that the tests read, so it still has to run.
        GamePlayController::CharacterDie();
        for (auto* b : balls) {
            // Looks at every listed ball that is dead at this moment, so a second death would
            // record the first ball again.
            if (b->controller()->IsDie()) inWaterAtDeath.push_back(b->IsOnWater());
        }
    }
};

class HazardTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        level = GameObject::Create("Level")->AddComponent<WatchingController>();
    }

    // A hazard beside a trigger relay bound to its handlers, as the level content wires it.
    template <class Hazard>
    Hazard* MakeHazard(Vec2 center, Vec2 size, CheckPoint* cp, Vec2 push = {},
                       std::vector<std::string> tags = {"Red", "Blue"}) {
        // Receives the relay's object. The hazard goes onto that same object, which lets a test
        // find the relay from the hazard with GetComponent.
        GameObject* area = nullptr;
        auto* relay = MakeTriggerArea(center, size, std::move(tags), &area);
        auto* hazard = area->AddComponent<Hazard>();
        // Without a checkpoint the hazard gets an empty reference, as for water that kills nobody
        // in the test.
        hazard->checkPoint = cp ? cp->SelfRef<CheckPoint>() : Engine::Ref<CheckPoint>();
        hazard->addForce = push;
        // The listeners look the hazard up through this reference at each report, so a report that
        // comes after the hazard is gone does nothing.
        Engine::Ref<Hazard> weak = hazard->template SelfRef<Hazard>();
        relay->onTriggerEnter.AddBoundListener([weak](const std::string& tag, GameObject* o) {
            if (Hazard* h = weak.Get()) h->TriggerEnter(tag, o);
        });
        // Water alone needs to know when a ball leaves. With if constexpr the branch is not
        // instantiated for the other hazards, so they need no TriggerExit.
        if constexpr (std::is_same_v<Hazard, Water>) {
            relay->onTriggerExit.AddBoundListener([weak](const std::string& tag, GameObject* o) {
                if (Hazard* h = weak.Get()) h->TriggerExit(tag, o);
            });
        }
        return hazard;
    }

    Water* MakeWater(Vec2 center, Vec2 size, std::vector<std::string> dieTag, CheckPoint* cp) {
        auto* water = MakeHazard<Water>(center, size, cp);
        // Names the tags this water kills. The relay keeps its default of Red and Blue, so a ball
        // that is not listed still enters the water and is marked.
        water->dieTag = std::move(dieTag);
        water->gameObject().tag = "Water";
        auto* src = water->gameObject().AddComponent<Engine::AudioSource>();
        src->SetClip(splash);
        auto* audio = water->gameObject().AddComponent<Sound::SimpleAudio>();
        audio->source = src->SelfRef<Engine::AudioSource>();
        water->simpleAudio = audio->SelfRef<Sound::SimpleAudio>();
        return water;
    }

    WatchingController* level = nullptr;
    std::shared_ptr<Engine::AudioClip> splash = Clip("water_splash", 0.5f);
};

TEST_F(HazardTest, ABallRollingIntoASpikeDiesOnceIsHiddenAfterItsDeathAndRevivesAtTheSpikesCheckpoint) {
    CheckPoint* cp = MakeCheckPoint({-4, 1});
    MakeHazard<Spike>({4, 0.25f}, {1.5f, 0.5f}, cp);
    Ball red = BallOnFloor("Red", 0);
    level->balls = {red.movement};
    red.controller->MoveRight(true);
    int framesToDeath = 0;
    // The limit ends the loop if the ball never reaches the spike, and the assertion after it then
    // reports the failure.
    while (!red.health->IsDie() && framesToDeath < 120) {
        Frames(1);
        ++framesToDeath;
    }
    ASSERT_TRUE(red.health->IsDie());
    EXPECT_EQ(level->deathCount(), 1);
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
    red.controller->CancelAllMove();  // the level controller stops input on a death

    // Together that is 1.3 seconds, or 78 frames at 60 a second: the ball is still visible after
    // 76 frames and hidden after 80.
    Frames(76);  // death animation (0.8 s) and half a second
    EXPECT_TRUE(red.visible());
    Frames(4);
    EXPECT_FALSE(red.visible());
    Frames(60);
    EXPECT_EQ(level->deathCount(), 1);  // lying on the spike kills only once

    // No place is given, so the ball returns to the checkpoint that the spike stored when it hit.
    red.controller->Revive({});
    EXPECT_EQ(red.position(), Vec2(-4, 1));
    EXPECT_TRUE(red.visible());
    Frames(60);
    EXPECT_FALSE(red.health->IsDie());
}

TEST_F(HazardTest, TwoHazardsTouchingABallInTheSameStepReportOneDeath) {
    CheckPoint* cp = MakeCheckPoint({-4, 1});
    MakeHazard<Spike>({0, 0.25f}, {1, 0.5f}, cp);
    // Overlaps both the spike and the ball at x 0, so both relays report the same ball. The second
    // hit finds it dead already and must not count again.
    MakeHazard<Saw>({0.2f, 0.6f}, {1, 1}, cp);
    Ball red = BallOnFloor("Red", 0);
    Frames(3);
    EXPECT_TRUE(red.health->IsDie());
    EXPECT_EQ(level->deathCount(), 1);
}

TEST_F(HazardTest, TwoBallsOnOneSpikeAreBothHitWithTheSameKnockBackAndCheckpoint) {
    CheckPoint* cp = MakeCheckPoint({-6, 1});
    // The top of the ground lies at -0.5 + 0.5 = 0, so balls placed at the height of their radius
    // start out resting on it.
    MakeGround({0, -0.5f}, {40, 1});
    // Spans x from -2 to 2, which takes in both balls, at -1 and 1.
    auto* spike = MakeHazard<Spike>({0, 1}, {4, 2}, cp, /*push=*/{0, 5});
    Ball red = MakeBall("Red", {-1, BALL_RADIUS}, {.withDeathSounds = false});
    Ball blue = MakeBall("Blue", {1, BALL_RADIUS}, {.withDeathSounds = false});
    (void)spike;
    Frames(3);
    EXPECT_TRUE(red.health->IsDie());
    EXPECT_TRUE(blue.health->IsDie());
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
    EXPECT_EQ(blue.health->reviveCheckPoint(), cp);
    EXPECT_EQ(level->deathCount(), 2);
    EXPECT_GT(red.body->velocity().y, 3.0f);  // both pushed up by the knock-back
    EXPECT_GT(blue.body->velocity().y, 3.0f);
}

TEST_F(HazardTest, AHazardWithoutKnockBackDamagesWithoutMovingTheBall) {
    CheckPoint* cp = MakeCheckPoint({-6, 1});
    // Placed far from the ball, so the direct DamageTarget call is the only hit.
    auto* saw = MakeHazard<Saw>({20, 20}, {1, 1}, cp);
    Ball red = BallOnFloor("Red", 0, {.withDeathSounds = false});
    Frames(3);
    // Read after the ball has settled and compared with no frame in between, so gravity and
    // contacts cannot change the velocity.
    Vec2 before = red.body->velocity();
    saw->DamageTarget(red.object);
    EXPECT_TRUE(red.health->IsDie());
    EXPECT_EQ(red.body->velocity(), before);
}

TEST_F(HazardTest, OnlyBallsReachAHazard) {
    CheckPoint* cp = MakeCheckPoint({-6, 1});
    auto* spike = MakeHazard<Spike>({0, 0.25f}, {1, 0.5f}, cp);
    GameObject* rock = GameObject::Create("Rock");
    rock->tag = "Red";  // even an object tagged like a ball, if it is none
    // Calling the handler directly skips the relay and its tag filter, so the hazard's own check
    // decides. The call after it covers a report without any object.
    spike->TriggerEnter("Red", rock);
    spike->TriggerEnter("Red", nullptr);
    EXPECT_EQ(level->deathCount(), 0);
}

TEST_F(HazardTest, SafeWaterMarksTheBallWhileInsideAndOnlySplashes) {
    // Deadly to Blue only, so the red ball may swim in it and no checkpoint is needed.
    Water* water = MakeWater({0, 2}, {4, 4}, {"Blue"}, nullptr);
    Engine::AudioSource* splashSource = water->simpleAudio->Source();
    MakeGround({0, -0.5f}, {40, 1});
    // Starts to the left of the water, which spans x from -2 to 2, so the silence checked next is
    // that of untouched water.
    Ball red = MakeBall("Red", {-5, BALL_RADIUS});
    Frames(3);
    EXPECT_FALSE(splashSource->isPlaying());

    red.object->transform().SetPosition(Vec3(0, 1, 0));
    Frames(3);
    EXPECT_TRUE(splashSource->isPlaying());
    EXPECT_TRUE(red.movement->IsOnWater());
    EXPECT_FALSE(red.controller->IsJumping());  // a swimming ball may always jump
    EXPECT_FALSE(red.health->IsDie());

    red.object->transform().SetPosition(Vec3(-5, BALL_RADIUS, 0));
    Frames(40);  // leaving: the mark goes, and no new splash
    EXPECT_FALSE(red.movement->IsOnWater());
    EXPECT_FALSE(splashSource->isPlaying());
    EXPECT_EQ(level->deathCount(), 0);
}

TEST_F(HazardTest, DeadlyWaterMarksTheBallFirstAndThenKillsIt) {
    CheckPoint* cp = MakeCheckPoint({-6, 1});
    MakeWater({0, 2}, {4, 4}, {"Red"}, cp);
    MakeGround({0, -0.5f}, {40, 1});
    Ball red = MakeBall("Red", {0, 1});
    Ball blue = MakeBall("Blue", {1, 1});
    // Gives the controller the balls to inspect when a death is reported.
    level->balls = {red.movement, blue.movement};
    Frames(3);
    EXPECT_TRUE(red.health->IsDie());
    EXPECT_FALSE(blue.health->IsDie());  // the water names only red
    EXPECT_TRUE(blue.movement->IsOnWater());
    // A single entry, since only red died. It is true because the water set its mark before it
    // dealt the damage; the other order would record false.
    EXPECT_EQ(level->inWaterAtDeath, (std::vector<bool>{true}));
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
}

TEST_F(HazardTest, SomethingThatIsNotABallOnlyMakesTheWaterSplash) {
    Water* water = MakeWater({0, 2}, {4, 4}, {"Red", "Blue", "Box"}, nullptr);
    auto* relay = water->GetComponent<ObjectTrigger>();
    // The relay lets only Red and Blue through by default, so without this the box would never
    // reach the water.
    relay->collisionTags.push_back("Box");
    GameObject* box = GameObject::Create("Box");
    box->tag = "Box";
    box->transform().SetPosition(Vec3(0, 1, 0));
    // Without gravity the box stays inside the water for the frames that follow.
    box->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
    box->AddComponent<Engine::BoxCollider2D>();
    Frames(3);
    EXPECT_TRUE(water->simpleAudio->IsPlaying());
    EXPECT_EQ(level->deathCount(), 0);
}

TEST_F(HazardTest, WaterFollowsItsSpriteSize) {
    struct Case {
        Vec2 spriteSize;
        Vec2 deltaCollider;
        float deltaSurface;
        float surface;
    };
    // The surface is half the sprite's height less deltaSurface and deltaCollider.y. The rows give
    // 5 / 2 - 2 - 0.5 = 0, then 6 / 2 - 2 - 0 = 1, then 2 / 2 - 0.25 - 0.5 = 0.25.
    const Case cases[] = {
        {{6, 5}, {0.4f, 0.5f}, 2.0f, 0.0f},    // height = 2 (deltaSurface + deltaCollider.y): the centre line
        {{8, 6}, {0, 0}, 2.0f, 1.0f},
        {{3, 2}, {1, 0.5f}, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spriteSize.x << "x" << c.spriteSize.y);
        GameObject* o = nullptr;
        Engine::SpriteRenderer* sprite = nullptr;
        Engine::BoxCollider2D* box = nullptr;
        Engine::BuoyancyEffector2D* buoyancy = nullptr;
        WaterEffect* effect = nullptr;
        {
            // Ends with the inner block, so the set-up is over before the sprite gets its real
            // size.
            Engine::Lifecycle::DeferScope wiring;
            o = GameObject::Create("Water");
            sprite = o->AddComponent<Engine::SpriteRenderer>("water_wave");
            sprite->drawMode = Engine::SpriteDrawMode::Tiled;
            // Differs from the size in every row, so a box measured only once at set-up would fail
            // the checks.
            sprite->size = {1, 1};
            box = o->AddComponent<Engine::BoxCollider2D>();
            box->SetIsTrigger(true);
            box->SetUsedByEffector(true);
            buoyancy = o->AddComponent<Engine::BuoyancyEffector2D>();
            effect = o->AddComponent<WaterEffect>();  // finds its parts on the object
            effect->deltaCollider = c.deltaCollider;
            effect->deltaSurface = c.deltaSurface;
        }
        sprite->size = c.spriteSize;  // resized after set-up, as a designer or an animation would
        Frames(1);
        EXPECT_NEAR(buoyancy->surfaceLevel, c.surface, 1e-5f);
        // For the first row the box is 5.6 by 4.5 with its centre at (-0.2, -0.25). It then runs
        // from -3 to 2.6 in x, where the sprite runs from -3 to 3.
        EXPECT_EQ(box->size(), c.spriteSize - c.deltaCollider);
        EXPECT_EQ(box->offset(), c.deltaCollider * -0.5f);
        // The shrunken box keeps its bottom-left corner on the sprite's and its top-right inset by the delta.
        Engine::Bounds2D b = box->bounds();
        EXPECT_NEAR(b.min().x, -c.spriteSize.x / 2, 1e-4f);
        EXPECT_NEAR(b.min().y, -c.spriteSize.y / 2, 1e-4f);
        EXPECT_NEAR(b.max().x, c.spriteSize.x / 2 - c.deltaCollider.x, 1e-4f);
        EXPECT_NEAR(b.max().y, c.spriteSize.y / 2 - c.deltaCollider.y, 1e-4f);
        // Removes this row's water before the next row builds its own.
        Engine::DestroyImmediate(o);
    }
}

TEST_F(HazardTest, AHazardOffersEveryTagForItsDeadlyList) {
    // The expected list comes from TagManager and is not written out, so a tag added there needs
    // no change here.
    EXPECT_EQ(Water::GetAllTriggerTag(), TagManager::GetAllTagHandle());
}

}  // namespace
}  // namespace BallTest
