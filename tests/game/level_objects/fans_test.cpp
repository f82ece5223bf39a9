// The two fans of the shipped templates: the floor fan's column lifts a ball to where its lift ends and lets
// it fall once switched off (pushing on through the fade), switching off and on within a fade ends in the
// later call's state, the column is laid out from its height, and the factory fan's blades, sound and column
// follow its switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/big_fan.h"
#include "game/level_objects/big_fan_factory.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

class FanTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        MakeGround({0, -0.5f}, {40, 1});
    }
    // A floor fan standing on the floor (its housing's foot at y 0), set before its first frame.
    GamePlay::BigFan* PlaceFan(bool startClosed) {
        GameObject* root;
        {
            Engine::Lifecycle::DeferScope wiring;
            root = Engine::SceneLoader::InstantiatePrefab("big_fan", nullptr);
            root->transform().SetPosition(Vec3{0, 0.65f, 0});
            root->GetComponent<GamePlay::BigFan>()->close = startClosed;
        }
        return root->GetComponent<GamePlay::BigFan>();
    }
    void Seconds(float s) { Frames(int(std::lround(s * 60))); }
    static float Alpha(GamePlay::BigFan* fan) { return fan->line->color.a; }
    static bool Pushing(GamePlay::BigFan* fan) { return fan->collider2D->enabled(); }
    // Where the fan's lift ends, in world height.
    static float LiftTop(GamePlay::BigFan* fan) { return fan->buoyancyEffect->SurfaceY(); }
};

TEST_F(FanTest, TheColumnLiftsABallToWhereItsLiftEndsAndDropsItOnceSwitchedOff) {
    GamePlay::BigFan* fan = PlaceFan(false);
    Ball red = MakeBall("Red", {0, 1.8f});
    Seconds(3);
    const float top = LiftTop(fan);
    EXPECT_GT(top, 4.0f) << "a six-metre column lifts well above the housing";
    EXPECT_NEAR(red.position().y, top, 0.8f) << "the ball hovers where the lift ends";
    EXPECT_TRUE(fan->audio->IsPlaying()) << "an open fan hums from its first frame";

    fan->Close();
    EXPECT_FALSE(fan->effect->activeSelf());
    EXPECT_FALSE(fan->audio->IsPlaying());
    Seconds(0.8f);
    EXPECT_TRUE(Pushing(fan)) << "the column pushes on while it fades";
    EXPECT_NEAR(red.position().y, top, 0.8f);
    EXPECT_LT(Alpha(fan), 0.5f);
    Seconds(0.3f);
    EXPECT_FALSE(Pushing(fan));
    Seconds(1.5f);
    EXPECT_LT(red.position().y, 2.0f) << "without its air the ball falls back onto the housing";
}

TEST_F(FanTest, AFanThatStartsClosedIsDarkSilentAndStillUntilOpened) {
    GamePlay::BigFan* fan = PlaceFan(true);
    Ball red = MakeBall("Red", {0, 1.65f});  // resting on the housing
    Frames(1);
    EXPECT_FALSE(Pushing(fan));
    EXPECT_FLOAT_EQ(Alpha(fan), 0);
    EXPECT_FALSE(fan->effect->activeSelf());
    EXPECT_FALSE(fan->audio->IsPlaying());
    Seconds(1);
    EXPECT_LT(red.position().y, 1.7f) << "a closed fan lifts nothing";

    fan->Open();
    EXPECT_TRUE(fan->effect->activeSelf());
    EXPECT_TRUE(fan->audio->IsPlaying());
    EXPECT_TRUE(fan->audio->Source()->loop());
    Seconds(0.9f);
    EXPECT_FALSE(Pushing(fan)) << "the column only pushes once it has faded in";
    Seconds(0.2f);
    EXPECT_TRUE(Pushing(fan));
    EXPECT_FLOAT_EQ(Alpha(fan), 1);
    Seconds(2.5f);
    EXPECT_GT(red.position().y, LiftTop(fan) - 0.8f);
}

// Switching within a fade: each call starts its own second, and the later call decides the end state.
TEST_F(FanTest, SwitchingAgainWithinTheFadeEndsInTheLaterCallsStateOneSecondAfterIt) {
    struct Case {
        bool startClosed;
        bool endsOpen;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.startClosed ? "open, close, open" : "closed: open, close");
        GamePlay::BigFan* fan = PlaceFan(c.startClosed);
        Frames(1);
        if (c.startClosed) fan->Open(); else fan->Close();
        Seconds(0.5f);
        if (c.startClosed) fan->Close(); else fan->Open();
        Seconds(0.9f);  // the first call's second is over: it must not decide the end
        Seconds(0.2f);
        EXPECT_EQ(Pushing(fan), c.endsOpen);
        EXPECT_FLOAT_EQ(Alpha(fan), c.endsOpen ? 1.0f : 0.0f);
        Seconds(2);
        EXPECT_EQ(Pushing(fan), c.endsOpen) << "and stays so";
        Engine::Destroy(&fan->gameObject());
        Frames(1);
    }
}

TEST_F(FanTest, InitLaysTheColumnOutFromItsHeightAlongTheFansUpAxis) {
    GamePlay::BigFan* fan = PlaceFan(false);
    fan->transform().SetLocalRotation(30);
    fan->height = 8;
    fan->deltaCollider = {0.4f, 0.6f};
    fan->deltaSurface = 2;
    const float width = fan->renderer->DrawnSize().x;
    fan->Init();
    EXPECT_EQ(fan->renderer->size, (Vec2{width, 8}));
    EXPECT_EQ(fan->renderer->transform().localPosition(), (Vec3{0, 0.5f * 8 - GamePlay::BigFan::FOOT, 0}));
    EXPECT_EQ(fan->collider2D->size(), (Vec2{width - 0.4f, 8 - 0.6f}));
    EXPECT_EQ(fan->collider2D->offset(), (Vec2{-0.2f, -0.3f}));
    EXPECT_FLOAT_EQ(fan->buoyancyEffect->surfaceLevel, 0.5f * 8 - 2 - 0.6f);
    EXPECT_FLOAT_EQ(fan->buoyancyEffect->flowAngle, 120);
    // The rising streaks reach from the grille to where the lift ends.
    auto streaks = fan->effect->GetComponentsInChildren<Engine::LineRenderer>(true);
    ASSERT_FALSE(streaks.empty());
    for (auto* s : streaks) EXPECT_FLOAT_EQ(s->points.back().y, 8 - GamePlay::BigFan::FOOT - 2 - 0.6f);
}

class FanFactoryTest : public FanTest {
protected:
    GamePlay::BigFanFactory* PlaceFactory(bool startClosed) {
        GameObject* root;
        {
            Engine::Lifecycle::DeferScope wiring;
            root = Engine::SceneLoader::InstantiatePrefab("big_fan_factory", nullptr);
            root->transform().SetPosition(Vec3{0, 0.65f, 0});
            root->GetComponent<GamePlay::BigFanFactory>()->close = startClosed;
        }
        return root->GetComponent<GamePlay::BigFanFactory>();
    }
    static float BladesX(GamePlay::BigFanFactory* fan) { return fan->spin->transform().localScale().x; }
};

TEST_F(FanFactoryTest, BladesFlickerWhileOnAndTheColumnFollowsTheSwitch) {
    GamePlay::BigFanFactory* fan = PlaceFactory(true);
    Frames(1);
    EXPECT_FALSE(fan->IsSpinning());
    Seconds(1.1f);
    EXPECT_FALSE(fan->collider->enabled()) << "a fan that starts closed closes on its first frame";
    EXPECT_FALSE(fan->audio->IsPlaying());

    fan->Open();
    EXPECT_TRUE(fan->audio->IsPlaying()) << "switching on plays the start-up sound once";
    EXPECT_FALSE(fan->audio->Source()->loop());
    // The blades turn edge-on and back every tenth of a second.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        lowest = std::min(lowest, BladesX(fan));
        highest = std::max(highest, BladesX(fan));
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    Seconds(1);
    EXPECT_TRUE(fan->collider->enabled());

    fan->Close();
    const float stoppedAt = BladesX(fan);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(BladesX(fan), stoppedAt) << "the blades stop where they are";
    EXPECT_TRUE(fan->collider->enabled()) << "pushing on through the fade";
    Seconds(0.6f);
    EXPECT_FALSE(fan->collider->enabled());
    EXPECT_FALSE(fan->effect->activeSelf());
}

TEST_F(FanFactoryTest, AnOpenFactoryFanStartsSpinningSilentlyAndPushesOnceFadedIn) {
    GamePlay::BigFanFactory* fan = PlaceFactory(false);
    Frames(1);
    EXPECT_TRUE(fan->IsSpinning());
    EXPECT_TRUE(fan->effect->activeSelf());
    EXPECT_FALSE(fan->audio->IsPlaying()) << "no start-up sound at the level's start";
    Seconds(1.1f);
    EXPECT_TRUE(fan->collider->enabled());
}

}  // namespace
}  // namespace BallTest
