// The saw on its track, the spider on its thread and the stamper's jaws of the shipped templates: their
// cycles at chosen moments of game time, the stop while the level is paused, their sounds and their hits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "game/level_objects/moving_saw.h"
#include "game/level_objects/saw.h"
#include "game/level_objects/spider.h"
#include "game/level_objects/spike.h"
#include "game/level_objects/stamping.h"
#include "terrain_world.h"

namespace BallTest {
namespace {

using MovingHazardTest = TerrainTest::TerrainWorld;

// ---- Saw ----

class MovingSawTest : public MovingHazardTest {
protected:
    // Shrinks or grows the template's track to the wanted number of points, moves them in place
    // and sets speed and rest, all before the first frame runs. The frame count then restarts at
    // zero, so the moments the tests name are counted from after that set-up frame.
    MovingSaw* SawOn(std::vector<Vec2> track, float speed, float delay) {
        saw = Place<MovingSaw>("moving_saw");
        // The template's track has two points; a longer one is made of extra points the level adds.
        saw->points.resize(std::min(track.size(), saw->points.size()));
        // The resize above can only shorten the list, so this starts at what is left: for a
        // three-point track on the two-point template it runs once, for index 2.
        for (size_t i = saw->points.size(); i < track.size(); ++i) {
            saw->points.push_back(GameObject::Create("Point", &saw->gameObject())->SelfRef());
        }
        for (size_t i = 0; i < track.size(); ++i) saw->points[i]->transform().SetPosition(Vec3(track[i], 0));
        saw->speed = speed;
        saw->delay = delay;
        Frames(1);
        _frame = 0;
        return saw;
    }
    Vec2 Blade() const { return saw->saw->transform().position().xy(); }
    MovingSaw* saw = nullptr;
};

TEST_F(MovingSawTest, AStraightLegTakesItsLengthOverSpeedAfterItsRestAndStopsARadiusShort) {
    // 5 units at 2 per second after a 1 s rest: 3.5 s per leg; the blade runs between 0.8 and 4.2.
    SawOn({{0, 0}, {5, 0}}, 2, 1);
    ASSERT_FLOAT_EQ(saw->sawRadius, 0.8f);
    EXPECT_NEAR(Blade().x, 0.8f, 1e-4f) << "placed a radius along the track from its first point";
    struct Moment {
        float time, x;
        const char* what;
    };
    // A leg is 1 s of rest plus 5 / 2 = 2.5 s of travel. The first runs from 1.0 to 3.5 s, the way
    // back from 4.5 to 7.0 s and the next leg out from 8.0 s, which puts the half-way moments at
    // 2.25, 5.75 and 9.25 s.
    const Moment moments[] = {
        {0.95f, 0.8f, "resting before the first leg"}, {2.25f, 2.5f, "half way out"},
        {3.55f, 4.2f, "a radius short of the far end"}, {4.45f, 4.2f, "resting before the way back"},
        {5.75f, 2.5f, "half way back"},                {7.05f, 0.8f, "back a radius short of the start"},
        {9.25f, 2.5f, "out again on the level's own clock"},
    };
    for (const auto& m : moments) {
        At(m.time);
        // At a steady 2 units per second one frame is about 0.033 units, so the margin forgives a
        // frame of timing but not a missed rest or a wrong end point.
        EXPECT_NEAR(Blade().x, m.x, 0.06f) << m.what << " at " << m.time << " s";
        EXPECT_NEAR(Blade().y, 0, 1e-4f);
    }
}

TEST_F(MovingSawTest, OnABentTrackEachLegEndsARadiusShortAlongItsOwnDirectionAndTheTrackIsDrawn) {
    // Each leg is 4 units at 4 per second after a 0.5 s rest, so the legs end at 1.5 and 3.0 s.
    // The two moments looked at, 1.75 and 3.25 s, fall in the middle of the rests that follow,
    // where the blade stands still at 4 - 0.8 = 3.2.
    SawOn({{0, 0}, {4, 0}, {4, 4}}, 4, 0.5f);
    ASSERT_NE(saw->lineRenderer.Get(), nullptr);
    EXPECT_EQ(saw->lineRenderer->points, (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 4}}));
    At(1.75f);  // resting after the first leg, 4 units at 4 per second
    EXPECT_NEAR(Blade().x, 3.2f, 1e-3f);
    EXPECT_NEAR(Blade().y, 0, 1e-3f);
    At(3.25f);  // after the second: the blade cut the corner and ends below the last point
    EXPECT_NEAR(Blade().x, 4, 1e-3f);
    EXPECT_NEAR(Blade().y, 3.2f, 1e-3f);
    // The rim reaches the end points but the centre never comes closer than the radius.
    float nearest = 100;
    // Six seconds last as long as four legs of 4 units with their rests, 1.5 s each, so the blade
    // is followed well beyond the two moments checked above.
    for (int f = 0; f < 6 * 60; ++f) {
        Frames(1);
        nearest = std::min({nearest, Vec2::Distance(Blade(), {0, 0}), Vec2::Distance(Blade(), {4, 4})});
    }
    EXPECT_GE(nearest, saw->sawRadius - 1e-3f);
}

TEST_F(MovingSawTest, StopsWhileTheLevelIsPaused) {
    // With no rest the blade is already 1 s into its 2.5 s leg when time stops, so a pause that
    // failed to hold it would show at once.
    SawOn({{0, 0}, {5, 0}}, 2, 0);
    At(1);
    const Vec2 caught = Blade();
    Engine::Time::SetTimeScale(0);
    // These 180 frames would be 3 s of running time, longer than a whole leg.
    Frames(180);
    EXPECT_EQ(Blade(), caught);
    Engine::Time::SetTimeScale(1);
    // Half a second is a fifth of the 2.5 s leg. At a steady pace that is 0.68 of the 3.4 units
    // the blade covers, enough to pass the 0.5 asked for, and the blade is still on its way out.
    Frames(30);
    EXPECT_GT(Blade().x, caught.x + 0.5f);
}

TEST_F(MovingSawTest, TheBladeKillsABallOnItsTrackWithTheSawsCheckpoint) {
    CheckPoint* cp = MakeCheckPoint({-6, 1});
    SawOn({{0, 0.5f}, {8, 0.5f}}, 3, 0.5f);
    auto* hazard = saw->saw->GetComponentInChildren<GamePlay::Saw>();
    ASSERT_NE(hazard, nullptr) << "the blade carries the saw hazard";
    // The checkpoint belongs to the hazard on the blade, not to the mover that carries it; the
    // ball's revive point is compared with it below.
    hazard->checkPoint = cp->SelfRef<CheckPoint>();
    MakeGround({5, -0.5f}, {3, 1});
    Ball red = MakeBall("Red", {5, 0.5f});
    // At 0.5 s the rest has only just ended and the blade is still at x = 0.8. The leg takes 8 / 3
    // = 2.67 s, so by 2.5 s a steady blade has done three quarters of its 6.4 units and stands
    // near 5.6, past the ball at 5.
    EXPECT_FALSE(DiesBy(red, 0.5f)) << "still out of reach";
    EXPECT_TRUE(DiesBy(red, 2.5f));
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
}

// ---- Spider ----

class SpiderTest : public MovingHazardTest {
protected:
    // With 1 s for each rest and each stroke, the spider rests until 1 s, goes down until 2, rests
    // until 3, climbs until 4 and rests until 5. The half seconds used as moments below therefore
    // fall in the middle of a phase.
    void SetUp() override {
        MovingHazardTest::SetUp();
        spider = Place<Spider>("spider");
        spider->moveTime = 1;
        spider->delayTime = 1;
        hidden = MakeCheckPoint({-5, 1});
        spider->hiddenCheckPoint = hidden->SelfRef<CheckPoint>();
        Frames(1);
        _frame = 0;
    }
    Vec2 Body() const { return spider->target->transform().position().xy(); }
    Spider* spider = nullptr;
    CheckPoint* hidden = nullptr;
};

TEST_F(SpiderTest, LowersAndClimbsOnItsThreadAndItsLoopSoundsOnlyWhileItMoves) {
    EXPECT_FALSE(spider->points[0]->activeSelf()) << "the point markers are hidden";
    EXPECT_FALSE(spider->points[1]->activeSelf());
    const float bottom = spider->points[1]->transform().position().y;
    // The lower point has to lie well away from the top one, or the 0.06 margin could not tell the
    // top, the half way and the bottom apart.
    ASSERT_LT(bottom, -1);
    struct Moment {
        float time, y;
        bool sounding;
    };
    const Moment moments[] = {
        {0.5f, 0, false},          {1.5f, bottom * 0.5f, true}, {2.5f, bottom, false},
        {3.5f, bottom * 0.5f, true}, {4.5f, 0, false},           {5.5f, bottom * 0.5f, true},
    };
    for (const auto& m : moments) {
        At(m.time);
        EXPECT_NEAR(Body().y, m.y, 0.06f) << "at " << m.time << " s";
        EXPECT_EQ(spider->audio->IsPlaying(), m.sounding) << "at " << m.time << " s";
        // Must hold before the two points are read by index.
        ASSERT_EQ(spider->lineRenderer->positionCount(), 2);
        EXPECT_EQ(spider->lineRenderer->points[0], Vec2(0, 0)) << "the thread hangs from the top point";
        EXPECT_EQ(spider->lineRenderer->points[1], Body()) << "and ends at the body";
    }
}

TEST_F(SpiderTest, StopsWhileTheLevelIsPaused) {
    // Half way through the way down, which runs from 1 to 2 s. After the pause 15 frames are a
    // quarter of that stroke, and the body has to go on downwards from where it was caught.
    At(1.5f);
    const Vec2 caught = Body();
    Engine::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(Body(), caught);
    Engine::Time::SetTimeScale(1);
    Frames(15);
    EXPECT_LT(Body().y, caught.y - 0.5f);
}

TEST_F(SpiderTest, ABallUnderItIsHitKnockedAndComesBackAtTheHiddenCheckpoint) {
    spider->force = {0, 5};
    const float bottom = spider->points[1]->transform().position().y;
    // The ground lies under the lower point and the ball waits at that point, so the spider has to
    // come all the way down to it.
    MakeGround({0, bottom - 1}, {3, 1});
    Ball red = MakeBall("Red", {0, bottom});
    // At 1.2 s only a fifth of the way down has passed; the stroke is over at 2.0 s, so the hit
    // has to come before 2.1 s.
    EXPECT_FALSE(DiesBy(red, 1.2f));
    ASSERT_TRUE(DiesBy(red, 2.1f));
    EXPECT_EQ(red.health->reviveCheckPoint(), hidden);
    EXPECT_GT(hitVelocity.y, 4) << "knocked up by the spider's force";
}

// ---- Stamper ----

class StampingTest : public MovingHazardTest {
protected:
    // Each jaw travels 1 unit in 0.5 s. The first delay differs from the normal rest, so a cycle
    // that mixed the two up would miss the moments checked below.
    void SetUp() override {
        MovingHazardTest::SetUp();
        stamper = Place<Stamping>("stamping");
        stamper->distance = 1;
        stamper->duration = 0.5f;
        stamper->delay = 1;
        stamper->firstDelay = 2;
        Frames(1);
        _frame = 0;
    }
    float LeftX() const { return stamper->left->transform().localPosition().x; }
    float RightX() const { return stamper->right->transform().localPosition().x; }
    Stamping* stamper = nullptr;
};

TEST_F(StampingTest, FirstClosesAfterItsFirstDelayAndItsRestThenRestsClosesRestsOpens) {
    // Positions of the left jaw; the right one mirrors them. Even when shut, each jaw stays DELTA
    // away from the middle.
    const float open = -1 - Stamping::DELTA, closed = -Stamping::DELTA;
    EXPECT_FLOAT_EQ(LeftX(), open);
    EXPECT_FLOAT_EQ(RightX(), -open);
    struct Moment {
        float time, left;
        const char* what;
    };
    // First close: firstDelay + delay = 3 s in; then 0.5 s strokes with 1 s rests.
    const Moment moments[] = {
        {2.95f, open, "open until firstDelay + delay"}, {3.25f, (open + closed) * 0.5f, "closing"},
        {3.55f, closed, "shut"},                        {4.45f, closed, "held shut during the rest"},
        {4.75f, (open + closed) * 0.5f, "opening"},     {5.05f, open, "open"},
        {5.95f, open, "held open"},                     {6.55f, closed, "shut again"},
    };
    // The strokes run from 3.0 to 3.5 s, 4.5 to 5.0 s and 6.0 to 6.5 s. The first delay counts
    // only once: were it repeated, the jaws would still be open at 6.55 s. Rests are looked at
    // 0.05 s, three frames, away from a stroke.
    for (const auto& m : moments) {
        At(m.time);
        // A jaw moving 1 unit in 0.5 s covers about 0.033 in a frame, so the margin is little more
        // than one frame.
        EXPECT_NEAR(LeftX(), m.left, 0.04f) << m.what << " at " << m.time << " s";
        EXPECT_NEAR(RightX(), -LeftX(), 1e-4f) << "the jaws move together";
    }
}

TEST_F(StampingTest, PlaysItsClosingAndOpeningSoundsAsEachStrokeStarts) {
    // Without both clips the comparisons below could pass by matching nothing with nothing.
    ASSERT_TRUE(stamper->on && stamper->off && stamper->audio);
    // Three frames after the closing stroke starts at 3.0 s; 4.55 s is just as long after the
    // opening stroke starts at 4.5 s.
    At(3.05f);
    EXPECT_EQ(stamper->audio->CurrentClip(), stamper->on);
    At(4.55f);
    EXPECT_EQ(stamper->audio->CurrentClip(), stamper->off);
}

TEST_F(StampingTest, StopsWhileTheLevelIsPaused) {
    // The closing stroke started at 3.0 s and is 0.2 s into its 0.5 s, so the jaw is caught
    // between its two ends. On the level's clock the stroke is due to end at 3.5 s, just before
    // the last check.
    At(3.2f);
    const float caught = LeftX();
    Engine::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_FLOAT_EQ(LeftX(), caught);
    Engine::Time::SetTimeScale(1);
    At(3.6f);
    EXPECT_NEAR(LeftX(), -Stamping::DELTA, 0.05f);
}

TEST_F(StampingTest, AJawClosingOnABallKillsItWithItsCheckpoint) {
    CheckPoint* cp = MakeCheckPoint({-5, 1});
    // Both jaws carry a spike of their own and either may reach the ball first, so both get the
    // checkpoint.
    for (GameObject* jaw : {stamper->left.Get(), stamper->right.Get()}) {
        jaw->GetComponent<GamePlay::Spike>()->checkPoint = cp->SelfRef<CheckPoint>();
    }
    MakeGround({0, -1}, {3, 1});
    Ball red = MakeBall("Red", {0, 0});
    // At 2.9 s the first stroke has not begun; by 3.6 s the jaws have been shut since 3.5 s.
    EXPECT_FALSE(DiesBy(red, 2.9f)) << "the open jaws leave room for a ball";
    EXPECT_TRUE(DiesBy(red, 3.6f));
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
}

}  // namespace
}  // namespace BallTest
