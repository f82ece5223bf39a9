// The moving spike of the shipped template: its cycle of rest, strike, rest and drop in game time, its two
// sounds, the stop while the level is paused, and the strike on a ball resting over it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "game/level_objects/moving_spike.h"
#include "game/level_objects/spike.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

class MovingSpikeTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        root = Engine::SceneLoader::InstantiatePrefab("moving_spike", nullptr);
        ASSERT_NE(root, nullptr);
        mover = root->GetComponent<GamePlay::MovingSpike>();
        ASSERT_NE(mover, nullptr);
        Frames(1);
    }
    float Height() const { return mover->spike->transform().localPosition().y; }
    // Steps game time by whole frames of 1/60 s.
    void Seconds(float s) { Frames(int(std::lround(s * 60))); }

    GameObject* root = nullptr;
    GamePlay::MovingSpike* mover = nullptr;
};

TEST_F(MovingSpikeTest, RestsStrikesRestsAndDropsForTheWholeLevel) {
    ASSERT_TRUE(mover->spike->GetComponent<GamePlay::Spike>()) << "the moving part is the spike hazard";
    const float rest = mover->start, out = mover->end;
    EXPECT_FLOAT_EQ(Height(), rest);
    // Looked at 0.05 s before each stroke starts and 0.05 s after it ends, on the level's own clock, so a
    // cycle that drifted from the level's start would show in the later cycles.
    float now = 0, strokeStart = 0;
    auto at = [&](float t) {
        Frames(int(std::lround(t * 60) - std::lround(now * 60)));
        now = t;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        strokeStart += mover->delayUp;
        at(strokeStart - 0.05f);
        EXPECT_FLOAT_EQ(Height(), rest) << "still resting before the strike";
        strokeStart += mover->timeUp;
        at(strokeStart + 0.05f);
        EXPECT_NEAR(Height(), out, 1e-4f) << "out once the strike is over";
        strokeStart += mover->delayDown;
        at(strokeStart - 0.05f);
        EXPECT_NEAR(Height(), out, 1e-4f) << "held out during the rest";
        strokeStart += mover->timeDown;
        at(strokeStart + 0.05f);
        EXPECT_NEAR(Height(), rest, 1e-4f) << "back down";
    }
}

TEST_F(MovingSpikeTest, TheStrikeStartsSlowlyAndPlaysItsSoundsWhenEachStrokeStarts) {
    ASSERT_TRUE(mover->up && mover->down && mover->simpleAudio);
    Seconds(mover->delayUp + 0.05f);
    EXPECT_EQ(mover->simpleAudio->CurrentClip(), mover->up);
    // Eased in: a little way into the strike the spike has barely moved.
    EXPECT_LT(std::abs(Height() - mover->start), 0.1f * std::abs(mover->end - mover->start));
    Seconds(mover->timeUp + mover->delayDown + 0.05f);
    EXPECT_EQ(mover->simpleAudio->CurrentClip(), mover->down);
}

TEST_F(MovingSpikeTest, StopsWhileTheLevelIsPaused) {
    Seconds(mover->delayUp + mover->timeUp * 0.8f);
    const float caught = Height();
    Engine::Time::SetTimeScale(0);
    Seconds(3);
    EXPECT_FLOAT_EQ(Height(), caught);
    Engine::Time::SetTimeScale(1);
    Seconds(mover->timeUp);
    EXPECT_NEAR(Height(), mover->end, 1e-4f);
}

TEST_F(MovingSpikeTest, StrikesABallRestingOverItWithItsCheckpoint) {
    // The ball comes to rest over the retracted spike and never moves again: only the spike's own stroke can
    // bring the two together, which a trigger moved without a body of its own would not report.
    MakeLevelController();
    CheckPoint* cp = MakeCheckPoint({-5, 1});
    mover->spike->GetComponent<GamePlay::Spike>()->checkPoint = cp->SelfRef<CheckPoint>();
    Ball red = BallOnFloor("Red");
    int frame = 0;
    auto diesBy = [&](float t) {
        for (; frame < int(std::lround(t * 60)); ++frame) {
            Frames(1);
            if (red.health->IsDie()) return true;
        }
        return false;
    };
    EXPECT_FALSE(diesBy(mover->delayUp - 0.1f)) << "the retracted spike lies below the resting ball";
    EXPECT_TRUE(diesBy(mover->delayUp + mover->timeUp + 0.1f)) << "the strike reaches the ball";
    EXPECT_EQ(red.health->reviveCheckPoint(), cp);
}

}  // namespace
}  // namespace BallTest
