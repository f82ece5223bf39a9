// The shipped ball, hazard, checkpoint and terrain templates, and the world fixture built from them: every
// template loads, the relays are wired to their hazards by content, and the balls play as tuned.
#include <gtest/gtest.h>

#include "engine/content/scene_loader.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_objects/spike.h"
#include "game/level_objects/terrain_piece.h"
#include "game/level_objects/water.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

// Only the tests that call LoadFixture get a scene. In the two template tests red, blue and level
// stay null, because those tests instantiate their prefabs on their own.
class WorldFixtureTest : public BallWorld {
protected:
    void LoadFixture() {
        Engine::SceneLoader::Install();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("world_fixture")) << Engine::SceneManager::LastError();
        Engine::Scene& scene = Engine::SceneManager::ActiveScene();
        red = scene.Find("Red");
        blue = scene.Find("Blue");
        ASSERT_TRUE(red && blue);
        level = GamePlayController::Instance();
        ASSERT_TRUE(level);
        Frames(10);  // settle on the ground
    }
    // Within this class the name hides the Ball struct of ball_world.h, so Ball(blue) is a
    // component lookup.
    static CharacterController* Ball(GameObject* o) { return o->GetComponent<CharacterController>(); }
    Engine::GameObject* Named(const std::string& name) { return Engine::SceneManager::ActiveScene().Find(name); }
    // Rolls a ball with its direction held until it dies or time runs out.
    int RollUntilDead(GameObject* ball, bool right, int maxFrames = 240) {
        auto* c = Ball(ball);
        right ? c->MoveRight(true) : c->MoveLeft(true);
        int frames = 0;
        while (!c->IsDie() && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        // Lets go of the direction, so that no held input carries over into what the test does
        // next.
        c->CancelAllMove();
        // Equals maxFrames on a timeout, but also when the ball dies on the very last frame, so
        // callers ask IsDie instead of judging by the count.
        return frames;
    }

    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    GamePlayController* level = nullptr;
};

TEST_F(WorldFixtureTest, EveryTemplateLoads) {
    Engine::SceneLoader::Install();
    for (const char* name : {"ball_red", "ball_blue", "ball_landing", "ball_dust_left", "ball_dust_right", "ground",
                             "ground_block", "wall", "spike", "saw", "water", "checkpoint"}) {
        SCOPED_TRACE(name);
        GameObject* o = Engine::SceneLoader::InstantiatePrefab(name, nullptr);
        ASSERT_NE(o, nullptr);
        // Removed at once, so that the next template is built into a world without this one.
        Engine::DestroyImmediate(o);
    }
}

TEST_F(WorldFixtureTest, TheBallTemplatesAreWiredAndTellTheBallsApart) {
    Engine::SceneLoader::Install();
    // What sets the two ball templates apart; selected is whether the Marker child starts active.
    struct Case {
        const char* prefab;
        const char* tag;
        const char* skin;
        bool selected;
    };
    for (const Case& c : {Case{"ball_red", "Red", "0_1", false}, Case{"ball_blue", "Blue", "0_2", true}}) {
        SCOPED_TRACE(c.prefab);
        GameObject* o = Engine::SceneLoader::InstantiatePrefab(c.prefab, nullptr);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag, c.tag);
        EXPECT_EQ(o->layer, Engine::Physics2D::NameToLayer("Player"));
        auto* controller = o->GetComponent<CharacterController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->animation && controller->movement && controller->magnetic && controller->selected &&
                    controller->healthPoint);
        CharacterMovement* m = controller->movement.Get();
        // Ground must count as something to land on, and the balls' own layer must not.
        EXPECT_TRUE(m->groundAndPlatformLayers.Contains(GROUND_LAYER));
        EXPECT_FALSE(m->groundAndPlatformLayers.Contains(PLAYER_LAYER));
        EXPECT_FLOAT_EQ(m->moveMaxSpeed, 7.0f);
        EXPECT_TRUE(m->landedEffect && m->moveLeftEffect && m->moveRightEffect);
        EXPECT_TRUE(m->jumpSound && m->landedSound);
        EXPECT_FALSE(controller->healthPoint->diesSounds.empty());
        EXPECT_FALSE(o->Find("MagnetArea")->activeSelf());
        EXPECT_EQ(o->Find("MagnetArea")->tag, "Magnet");
        EXPECT_EQ(o->Find("Marker")->activeSelf(), c.selected);
        // The fields above come straight from the template; the skin is read only after a frame
        // has run.
        Frames(1);
        Engine::SkeletonAnimation* figure = controller->animation->animation.Get();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->skin().name, c.skin);  // the player's first skin, in this ball's variant
        Engine::DestroyImmediate(o);
    }
}

TEST_F(WorldFixtureTest, AJumpFromTheFloorClearsAboutTwoAndAHalfUnits) {
    LoadFixture();
    auto* c = Ball(blue);
    ASSERT_FALSE(c->IsJumping());
    // The position is the ball's centre, so the radius is taken off to follow its lowest point. A
    // centre rising from 0.5 to 3.3 gives 2.8 units, inside the 2.5 to 3.5 allowed below.
    float floor = blue->transform().position().y - BALL_RADIUS;
    c->Jump();
    float top = floor;
    // A second and a half holds the whole arc. The highest point is kept because the ball is down
    // again when the loop ends.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        top = std::max(top, blue->transform().position().y - BALL_RADIUS);
    }
    EXPECT_GT(top - floor, 2.5f);
    EXPECT_LT(top - floor, 3.5f);
    EXPECT_FALSE(c->IsJumping());  // back on the floor
}

TEST_F(WorldFixtureTest, RollingIntoTheSpikesKillsOnceAndRevivesAtTheCheckpoint) {
    LoadFixture();
    int frames = RollUntilDead(blue, /*right=*/true);
    ASSERT_TRUE(Ball(blue)->IsDie()) << "the blue ball rolled " << frames << " frames without dying";
    EXPECT_LT(blue->transform().position().x, 0.0f);  // it died at the spike row, not at the saw
    EXPECT_EQ(level->deathCount(), 1);
    // Two more seconds as a dead ball at the spikes: the count has to stay at 1.
    Frames(120);
    EXPECT_EQ(level->deathCount(), 1);
    EXPECT_FALSE(blue->Find("Icon")->activeSelf());
    EXPECT_FALSE(red->GetComponent<CharacterController>()->IsDie());

    bool back = false;
    // The test asks for the revival itself. The move to the checkpoint is immediate and is checked
    // before any frame runs, while the callback comes only later.
    Ball(blue)->Revive([&] { back = true; });
    Vec2 cp = Named("CheckPoint")->transform().position().xy();
    EXPECT_EQ(blue->transform().position().xy(), cp);
    Frames(90);
    EXPECT_TRUE(back);  // the spawn effect switched itself off
    EXPECT_FALSE(Named("CheckPoint")->Find("SpawnEffect")->activeSelf());
    EXPECT_FALSE(Ball(blue)->IsJumping());  // standing on the floor again
}

TEST_F(WorldFixtureTest, TheSawKillsABallThatTouchesIt) {
    LoadFixture();
    Vec3 saw = Named("Saw")->transform().position();
    // The ball starts 0.9 left of the saw's centre. At 6 units a second, ten frames would carry it
    // about one unit, enough to reach the saw from there.
    blue->transform().SetPosition(saw + Vec3(-0.9f, 0, 0));
    Ball(blue)->SetVelocity({6, 0});
    Frames(10);
    EXPECT_TRUE(Ball(blue)->IsDie());
}

TEST_F(WorldFixtureTest, ThePoolFloatsTheBlueBallAndDrownsTheRedOne) {
    LoadFixture();
    GameObject* water = Named("Water");
    float surface = water->GetComponent<Engine::BuoyancyEffector2D>()->SurfaceY();
    Vec3 pool = water->transform().position();

    // Dropped in from above the pool's centre, then given two seconds to settle.
    blue->transform().SetPosition(Vec3(pool.x, pool.y + 1.5f, 0));
    Frames(120);
    auto* blueBall = Ball(blue);
    EXPECT_FALSE(blueBall->IsDie());
    EXPECT_TRUE(blueBall->movement->IsOnWater());
    // The tolerance is a little over the ball's radius of 0.5, so the centre may rest about a
    // radius above or below the surface.
    EXPECT_NEAR(blue->transform().position().y, surface, 0.6f);  // floating, not lying on the pool bed
    blueBall->Jump();
    Frames(3);
    EXPECT_GT(blue->transform().position().y, surface);
    // Lifted out by position instead of rolling out: the water flag has to clear in this case too.
    blue->transform().SetPosition(Vec3(-3, 0.5f, 0));
    Frames(5);
    EXPECT_FALSE(blueBall->movement->IsOnWater());

    // The same drop as the blue ball had, so only the ball itself can account for the different
    // outcome.
    red->transform().SetPosition(Vec3(pool.x, pool.y + 1.5f, 0));
    Frames(60);
    EXPECT_TRUE(Ball(red)->IsDie());
    // Red's death is the only one counted, so blue's swim added none.
    EXPECT_EQ(level->deathCount(), 1);
}

TEST_F(WorldFixtureTest, TerrainPiecesAreSolidGroundOfTheirSize) {
    LoadFixture();
    GameObject* floor = Named("Floor");
    auto* piece = floor->GetComponent<GamePlay::TerrainPiece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(floor->layer, GROUND_LAYER);
    EXPECT_EQ(floor->GetComponent<Engine::BoxCollider2D>()->size(), piece->size);
    EXPECT_TRUE(Ball(red)->CollisionWithGround());
    EXPECT_TRUE(Ball(blue)->CollisionWithGround());
    // The size is changed on the live piece, and the collider has to match it by the next frame.
    piece->size = {6, 3};
    Frames(1);
    EXPECT_EQ(floor->GetComponent<Engine::BoxCollider2D>()->size(), Vec2(6, 3));
}

}  // namespace
}  // namespace BallTest
