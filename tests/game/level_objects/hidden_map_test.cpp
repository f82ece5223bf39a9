// The cover of a hidden passage as the shipped template builds it: it fades out while a ball is inside and back
// in when one leaves (following the last report, not a count of the balls), in game time, from wherever the
// last fade left it, with its enter and exit sounds.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/hidden_map.h"
#include "terrain_world.h"

namespace TerrainTest {
namespace {

class HiddenMapTest : public TerrainWorld {
protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        // The passage's floor: a ball resting on it sits in the middle of the cover's relay.
        MakeGround({0, -1.5f}, {40, 1});
        map = Place<GamePlay::HiddenMap>("hidden_map");
        ASSERT_NE(map, nullptr);
        red = MakeBall("Red", OUTSIDE);
        blue = MakeBall("Blue", OUTSIDE + Vec2{-1.5f, 0});
        Frames(2);
    }
    // Moves the ball and gives the relay's report and the sound player's start (on the frame after the
    // report) time to happen.
    void MoveTo(Ball& b, Vec2 at) {
        b.object->transform().SetPosition(Vec3(at, 0));
        Frames(4);
    }
    float CoverAlpha() const { return map->renderder->color.a; }
    float TilesAlpha() const { return map->details.front()->color.a; }
    Sound::SimpleAudio* Audio() const { return map->audio.Get(); }

    static constexpr Vec2 INSIDE{0, -0.5f};
    static constexpr Vec2 OUTSIDE{-6, -0.5f};
    GamePlay::HiddenMap* map = nullptr;
    Ball red, blue;
};

TEST_F(HiddenMapTest, TheCoverAndItsSoilFadeOutOverHalfASecondOfGameTimeWhileABallIsInside) {
    ASSERT_FLOAT_EQ(CoverAlpha(), 1);
    MoveTo(red, INSIDE);
    EXPECT_EQ(Playing(Audio()), "hidden_enter");
    Seconds(0.2f);
    EXPECT_GT(CoverAlpha(), 0.05f);
    EXPECT_LT(CoverAlpha(), 0.95f);
    EXPECT_FLOAT_EQ(TilesAlpha(), CoverAlpha());

    // Paused, the fade waits.
    const float paused = CoverAlpha();
    Engine::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(CoverAlpha(), paused);
    Engine::Time::SetTimeScale(1);

    Seconds(0.4f);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    EXPECT_FLOAT_EQ(TilesAlpha(), 0);
}

TEST_F(HiddenMapTest, TheCoverFollowsTheLastEnterOrExitAndKeepsNoCountOfTheBallsInside) {
    struct Step {
        const char* what;
        bool isRed;
        bool inside;
        float opacity;      // once the fade is done
        const char* sound;  // just after the report
    };
    const Step steps[] = {
        {"Red goes in", true, true, 0, "hidden_enter"},
        {"Blue joins it", false, true, 0, "hidden_enter"},
        // One of the two leaves: the cover comes back although Blue is still inside.
        {"Red leaves", true, false, 1, "hidden_exit"},
        {"Blue leaves too", false, false, 1, "hidden_exit"},
        {"Blue comes back", false, true, 0, "hidden_enter"},
    };
    for (const Step& s : steps) {
        // Red keeps to the right half and leaves to the right, Blue to the left: neither passes the other.
        const float side = s.isRed ? 1 : -1;
        MoveTo(s.isRed ? red : blue, s.inside ? INSIDE + Vec2{1.2f * side, 0} : Vec2{-OUTSIDE.x * side, OUTSIDE.y});
        EXPECT_EQ(Playing(Audio()), s.sound) << s.what;
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(map->opacity(), s.opacity) << s.what;
        EXPECT_FLOAT_EQ(CoverAlpha(), s.opacity) << s.what;
    }
}

TEST_F(HiddenMapTest, ABallLeavingMidFadeTurnsTheFadeBackFromWhereItWasWithoutAJump) {
    MoveTo(red, INSIDE);
    Seconds(0.2f);
    const float atExit = CoverAlpha();
    ASSERT_GT(atExit, 0.05f);
    ASSERT_LT(atExit, 0.95f);
    red.object->transform().SetPosition(Vec3(OUTSIDE, 0));
    Frames(2);
    EXPECT_NEAR(CoverAlpha(), atExit, 0.15f) << "the cover jumped";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
}

}  // namespace
}  // namespace TerrainTest
