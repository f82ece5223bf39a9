// Ice as the shipped template builds it: frozen it is solid and opaque, thawed see-through and passable; the
// fade-in makes it solid only once it is whole, the thaw lets go at once; its collider is its drawn size.
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/ice.h"
#include "terrain_world.h"

namespace TerrainTest {
namespace {

class IceTest : public TerrainWorld {
protected:
    // Ice 3 × 0.6 at the origin, frozen or not, over a floor far below.
    GamePlay::Ice* MakeIce(bool frozen) {
        MakeGround({0, -6.5f}, {40, 1});
        Engine::GameObject* root = Engine::SceneLoader::InstantiatePrefab("ice", nullptr);
        EXPECT_NE(root, nullptr);
        ice = root->GetComponent<GamePlay::Ice>();
        ice->frozen = frozen;
        // Awake ran with the template's state; the level's starting state is set before its first frame.
        if (!frozen) ice->DeActive();
        Seconds(0.6f);
        return ice;
    }
    Engine::BoxCollider2D* Box() const { return ice->collider2D.Get(); }
    static constexpr float ICE_TOP = 0.3f;
    GamePlay::Ice* ice = nullptr;
};

struct IceChange {
    const char* what;
    bool startFrozen;
    void (GamePlay::Ice::*change)();
    float after;  // seconds after the change
    bool solid;
    float minOpacity, maxOpacity;
    const char* sound;  // just after the change
};

const IceChange ICE_CHANGES[] = {
    {"FreezingMidFadeIsStillPassable", false, &GamePlay::Ice::OnActive, 0.25f, false, 0.05f, 0.95f, "ice"},
    {"FreezingIsSolidOnceTheFadeIsDone", false, &GamePlay::Ice::OnActive, 0.55f, true, 1, 1, "ice"},
    {"ThawingIsPassableAtOnce", true, &GamePlay::Ice::DeActive, 0, false, 0.9f, 1, ""},
    {"ThawingMidFade", true, &GamePlay::Ice::DeActive, 0.25f, false, 0.05f, 0.95f, ""},
    {"ThawingFadeDone", true, &GamePlay::Ice::DeActive, 0.55f, false, 0, 0, ""},
};

class IceChangeTest : public IceTest, public ::testing::WithParamInterface<IceChange> {};

TEST_P(IceChangeTest, TakesHoldForThePhysicsAndTheLookAtItsOwnMoment) {
    const IceChange& c = GetParam();
    MakeIce(c.startFrozen);
    ASSERT_EQ(ice->isSolid(), c.startFrozen);
    (ice->*c.change)();
    EXPECT_EQ(Playing(ice->audio.Get()), c.sound);
    Seconds(c.after);
    EXPECT_EQ(ice->isSolid(), c.solid);
    EXPECT_GE(ice->opacity(), c.minOpacity);
    EXPECT_LE(ice->opacity(), c.maxOpacity);
}

INSTANTIATE_TEST_SUITE_P(Changes, IceChangeTest, ::testing::ValuesIn(ICE_CHANGES),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(IceTest, ABallStandingOnIceThatThawsFallsThroughAtOnceWhileTheIceStillShows) {
    MakeIce(true);
    Ball red = MakeBall("Red", {0, ICE_TOP + BALL_RADIUS + 0.05f});
    Seconds(1);
    ASSERT_NEAR(red.position().y, ICE_TOP + BALL_RADIUS, 0.05f) << "the ball does not stand on frozen ice";
    ASSERT_TRUE(red.movement->IsGrounded());

    ice->DeActive();
    Seconds(0.25f);
    EXPECT_GT(ice->opacity(), 0.05f) << "the ice should still be fading";
    EXPECT_LT(red.position().y, ICE_TOP + BALL_RADIUS - 0.2f) << "the ball still stands on thawed ice";
    Seconds(2);
    EXPECT_LT(red.position().y, -5) << "the ball should have fallen to the floor below";
}

TEST_F(IceTest, IceThawedAgainBeforeItsFadeInEndsNeverTurnsSolid) {
    MakeIce(false);
    ice->OnActive();
    Seconds(0.25f);
    ice->DeActive();
    Seconds(1);
    EXPECT_FALSE(ice->isSolid());
    EXPECT_FLOAT_EQ(ice->opacity(), 0);
}

TEST_F(IceTest, TheColliderIsTheSpritesDrawnSizeCentredWhateverSizeTheLevelGivesIt) {
    MakeIce(true);
    ice->iceRenderer->size = {5, 1.2f};
    Box()->SetOffset({1, 1});
    Frames(1);
    EXPECT_EQ(Box()->size(), Vec2(5, 1.2f));
    EXPECT_EQ(Box()->offset(), Vec2(0, 0));
}

}  // namespace
}  // namespace TerrainTest
