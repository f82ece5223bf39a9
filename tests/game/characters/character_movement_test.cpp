// Rolling, braking, caps, jumps, landings, dust and the icon spin of one ball at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

class MovementTest : public BallWorld {};

TEST_F(MovementTest, HoldingRightAcceleratesByHalfAUnitPerFrameUpToTheCap) {
    Ball b = BallOnFloor();
    // The acceleration is 30 units/s², or 0.5 per frame at 60 frames per second: 13 frames give
    // 6.5, and the 14th reaches 7.
    b.controller->MoveRight(true);
    Frames(1);
    EXPECT_NEAR(b.controller->GetVelocity().x, 0.5f, 1e-4f);
    Frames(12);
    EXPECT_NEAR(b.controller->GetVelocity().x, 6.5f, 1e-3f);  // 13 frames: still below the cap
    Frames(1);
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().x, 7.0f);  // 14 frames: at the cap
    Frames(30);
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().x, 7.0f);
    EXPECT_GT(b.position().x, 4.0f);  // and the ball really rolled (0.8 speeding up, 3.5 at the cap)
}

TEST_F(MovementTest, SetUpReplacesTheTemplateCapWithTheTunable) {
    // The tunable is changed before the ball is made, because SetUp copies it into moveMaxSpeed
    // then; a later change would not reach this ball.
    Config::BALL_MAX_MOVE_SPEED = 4;
    Ball b = BallOnFloor();
    EXPECT_FLOAT_EQ(b.movement->moveMaxSpeed, 4.0f);
    b.controller->MoveLeft(true);
    // At 0.5 per frame the cap of 4 is reached after 8 frames, so the speed has been held there
    // for a while.
    Frames(20);
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().x, -4.0f);
}

TEST_F(MovementTest, BrakingStopsExactlyAtZeroWithoutOvershooting) {
    for (float start : {7.0f, -7.0f}) {
        SCOPED_TRACE(start);
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        Ball b = BallOnFloor();
        b.body->SetVelocity({start, 0});
        float previous = std::fabs(start);
        int framesToStop = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            Frames(1);
            float vx = b.controller->GetVelocity().x;
            // Multiplying by the start speed makes one check serve both directions: the product
            // turns negative as soon as the velocity has the opposite sign.
            ASSERT_GE(vx * start, 0.0f) << "braking turned the ball round at frame " << frame;
            ASSERT_LE(std::fabs(vx), previous + 1e-5f);
            previous = std::fabs(vx);
            // The first frame at exactly zero is kept, and 0 stands for not stopped yet. The loop
            // runs on to frame 30 to show that the ball stays at rest.
            if (vx == 0 && framesToStop == 0) framesToStop = frame;
        }
        EXPECT_EQ(framesToStop, 14);  // 7 / 30 s = 0.233 s
        EXPECT_EQ(b.controller->GetVelocity().x, 0.0f);
    }
}

TEST_F(MovementTest, TheCapOnlyAppliesOnTheHeldSide) {
    // Holding right limits the speed to at most 7, and holding left to at least -7. A ball thrown
    // at 15 while left is held is thus beyond no limit and loses just 0.5 per frame: 14.5, then
    // 14.
    struct Case {
        float start;
        bool holdRight;
        float afterOneFrame;
        float afterTwoFrames;
    };
    const Case cases[] = {
        {15, true, 7, 7},            // pushed faster than the cap the way it is going: cut at once
        {15, false, 14.5f, 14.0f},   // pushed fast the other way: slowed at 30/s, no cap on that side
        {-15, false, -7, -7},
        {-15, true, -14.5f, -14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.holdRight ? " right" : " left"));
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        Ball b = BallOnFloor();
        // One frame lets the ball settle on the floor before the speed is forced on it.
        Frames(1);
        b.body->SetVelocity({c.start, 0});
        c.holdRight ? b.controller->MoveRight(true) : b.controller->MoveLeft(true);
        Frames(1);
        EXPECT_NEAR(b.controller->GetVelocity().x, c.afterOneFrame, 1e-3f);
        Frames(1);
        EXPECT_NEAR(b.controller->GetVelocity().x, c.afterTwoFrames, 1e-3f);
    }
}

TEST_F(MovementTest, ReleasingADirectionOnlyClearsTheDirectionItSet) {
    // A leading minus means the key is released. In the first script left is released after right
    // was pressed, and the ball must go on rolling right; releasing is tied to the key's own
    // direction.
    struct Step {
        const char* action;
        MoveDirection expected;
    };
    const std::vector<std::vector<Step>> scripts = {
        {{"left", MoveDirection::Left}, {"right", MoveDirection::Right}, {"-left", MoveDirection::Right}},
        {{"right", MoveDirection::Right}, {"-left", MoveDirection::Right}, {"-right", MoveDirection::None}},
        {{"left", MoveDirection::Left}, {"-left", MoveDirection::None}},
        {{"right", MoveDirection::Right}, {"left", MoveDirection::Left}, {"-right", MoveDirection::Left}},
        {{"left", MoveDirection::Left}, {"cancel", MoveDirection::None}},
    };
    Ball b = BallOnFloor();
    for (const auto& script : scripts) {
        // One ball serves all scripts, so the direction is cleared before each of them.
        b.controller->CancelAllMove();
        for (const Step& step : script) {
            std::string a = step.action;
            if (a == "left") b.controller->MoveLeft(true);
            if (a == "right") b.controller->MoveRight(true);
            if (a == "-left") b.controller->MoveLeft(false);
            if (a == "-right") b.controller->MoveRight(false);
            if (a == "cancel") b.controller->CancelAllMove();
            EXPECT_EQ(b.movement->moveDirection, step.expected) << "after " << a;
        }
    }
}

TEST_F(MovementTest, VerticalVelocityUsesTwoRateGravityAndTheWindow) {
    // The floor is far below, so the ball stays in free fall through all the checks and no contact
    // disturbs the numbers.
    MakeGround({0, -50}, {10, 1});
    Ball b = MakeBall("Red", {0, 10});
    b.body->SetVelocity({0, 1});
    // The speed goes from 1 to about 0.42 and is still upwards at the end of the frame, so the
    // rising rate alone applies.
    Frames(1);
    EXPECT_NEAR(b.controller->GetVelocity().y, 1 - 35.0f / 60, 1e-4f);  // rising: 35/s²
    b.body->SetVelocity({0, -1});
    Frames(1);
    EXPECT_NEAR(b.controller->GetVelocity().y, -1 - 40.0f / 60, 1e-4f);  // falling: 40/s²
    // 60 frames at 40/s² would add 40 units per second, far beyond the limit, so the value seen is
    // the window's bottom.
    Frames(60);
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().y, -20.0f);  // never faster than the window's bottom
    b.body->SetVelocity({0, 30});
    Frames(1);
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().y, 16.0f);  // nor faster up than its top
}

TEST_F(MovementTest, JumpIsRefusedInTheAirButAlwaysTakenInWater) {
    MakeGround({0, -50}, {10, 1});
    Ball b = MakeBall("Red", {0, 10});
    Frames(2);
    // Jump has not been called yet: IsJumping is also true for a ball that is merely off the
    // ground.
    ASSERT_TRUE(b.controller->IsJumping());
    float vy = b.body->velocity().y;
    b.controller->Jump();
    EXPECT_FLOAT_EQ(b.body->velocity().y, vy);
    Frames(1);
    EXPECT_FALSE(Playing(b, jumpSound));

    b.controller->SetOnWater(true);
    // Water clears that state at once, without a frame in between, which is what lets the next
    // Jump through.
    EXPECT_FALSE(b.controller->IsJumping());
    b.controller->Jump();
    // Jump writes its 22 straight into the body, above the window's top of 16. The window is
    // applied by the per-frame computation, so the full value can be read until the next frame.
    EXPECT_FLOAT_EQ(b.body->velocity().y, 22.0f);  // the jump speed, at once
    Frames(1);
    EXPECT_TRUE(Playing(b, jumpSound));
    EXPECT_FLOAT_EQ(b.controller->GetVelocity().y, 16.0f);  // cut to the window by the next frame
}

TEST_F(MovementTest, AGroundedJumpLeavesTheGroundAndComesBack) {
    Ball b = BallOnFloor();
    // A few frames for the floor contact to register; without it the jump would be refused.
    Frames(5);
    ASSERT_FALSE(b.controller->IsJumping());
    b.controller->Jump();
    Frames(1);
    EXPECT_TRUE(Playing(b, jumpSound));
    float top = 0;
    // Records that the ball was seen off the ground at some time, since IsJumping is false again
    // when the loop ends.
    bool left = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        top = std::max(top, b.position().y - BALL_RADIUS);
        left = left || b.controller->IsJumping();
    }
    EXPECT_TRUE(left);
    EXPECT_FALSE(b.controller->IsJumping());
    // The window cuts the start to 16 units per second, and rising against 35/s² gives 16² / 70,
    // about 3.7 units. The bounds leave room for frame steps.
    EXPECT_GT(top, 2.5f);
    EXPECT_LT(top, 5.0f);
}

TEST_F(MovementTest, OnlyAHardLandingOutOfWaterMakesTheLandingEffectAndSound) {
    struct Case {
        float fallSpeedLimit;  // the window's bottom, so the ball lands at exactly this speed
        bool inWater;
        int effects;
    };
    // The limit between soft and hard lies somewhere from 4 to 6 units per second. The -20 row
    // leaves the fall uncut: from 4 units up at 40/s² the ball gains less than 18.
    const Case cases[] = {{-6, false, 1}, {-4, false, 0}, {-6, true, 0}, {-20, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fallSpeedLimit << (c.inWater ? " in water" : ""));
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        // The recorder belongs to the fixture and is not part of the world that was just reset, so
        // the effects of the previous case have to be cleared by hand.
        landed->count = 0;
        landed->made.clear();
        MakeGround({0, -0.5f}, {20, 1});
        Ball b = MakeBall("Red", {0, 4});
        b.movement->jumpSpeedRange.x = c.fallSpeedLimit;
        b.controller->SetOnWater(c.inWater);
        // 2.5 seconds are enough for the slowest case, which covers its 4 units in little more
        // than one.
        Frames(150);
        ASSERT_NEAR(b.position().y, BALL_RADIUS, 0.05f);  // it has landed
        EXPECT_EQ(landed->count, c.effects);
        // The landing sound goes together with the effect: both or neither.
        EXPECT_EQ(b.source->clip() == landedSound, c.effects > 0);
        if (c.effects > 0) {
            Vec3 at = landed->PositionOf(0);
            EXPECT_NEAR(at.x, b.position().x, 1e-3f);
            EXPECT_NEAR(at.y, b.position().y - 0.65f, 0.15f);  // under the ball, where it touched down
            EXPECT_EQ(landed->made[0]->parent(), nullptr);       // not attached to the ball
        }
    }
}

TEST_F(MovementTest, OneDustPuffMarksTheStartOfEachGroundedRun) {
    Ball b = BallOnFloor();
    b.controller->MoveRight(true);
    // Five frames give 2.5 units per second, still under the threshold.
    Frames(5);
    EXPECT_EQ(dustRight->count, 0);  // below 3 units per second
    Frames(2);
    EXPECT_EQ(dustRight->count, 1);  // crossed 3 on the 6th frame
    Vec3 at = dustRight->PositionOf(0);
    EXPECT_NEAR(at.x - b.position().x, -0.5f, 0.2f);  // behind the ball
    EXPECT_NEAR(at.y, BALL_RADIUS - 0.65f, 0.05f);
    Frames(60);
    EXPECT_EQ(dustRight->count, 1);  // one per run, however long

    b.controller->MoveRight(false);
    // 10 frames of braking take off 5. That brings the ball below the threshold of 3, so the next
    // press crosses it again and counts as a new run.
    Frames(10);  // braked from 7 to 2
    b.controller->MoveRight(true);
    Frames(10);
    EXPECT_EQ(dustRight->count, 2);
    EXPECT_EQ(dustLeft->count, 0);

    // The key changes without a release. The ball first brakes from 7 to 0 in 14 frames and passes
    // 3 to the left some 6 frames later, well within the 60.
    b.controller->MoveLeft(true);
    Frames(60);
    EXPECT_EQ(dustLeft->count, 1);
    EXPECT_GT(dustLeft->PositionOf(0).x, 0.0f);  // placed on the right of a ball rolling left
}

TEST_F(MovementTest, ARunStartedInTheAirOrInWaterMakesNoDust) {
    for (bool water : {false, true}) {
        SCOPED_TRACE(water ? "water" : "air");
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        // The count is kept in the fixture and outlives the reset of the world.
        dustRight->count = 0;
        // The comma expression first lays a floor far below and then yields a ball 10 units up. At
        // no more than 20 units per second it drops at most 10 units in the 30 frames, so it is
        // still in the air at the end.
        Ball b = water ? BallOnFloor() : (MakeGround({0, -60}, {400, 1}), MakeBall("Red", {0, 10}));
        b.controller->SetOnWater(water);
        b.controller->MoveRight(true);
        Frames(30);
        EXPECT_EQ(dustRight->count, 0);
    }
}

TEST_F(MovementTest, TheIconSpinsWithTheHeldDirectionAndKeepsItsAngleWhenReleased) {
    Ball b = BallOnFloor();
    b.controller->MoveRight(true);
    // One turn in 30 frames is about 12 degrees per frame. The angle adds up without wrapping, so
    // the range around -360 can be checked directly.
    Frames(30);  // half a second: about one turn
    float right = b.icon->transform().localRotation();
    EXPECT_LT(right, -300.0f);  // clockwise while rolling right
    EXPECT_GT(right, -420.0f);

    b.controller->MoveRight(false);
    // One frame lets the release take effect before the resting angle is noted.
    Frames(1);
    float stopped = b.icon->transform().localRotation();
    Frames(20);
    EXPECT_FLOAT_EQ(b.icon->transform().localRotation(), stopped);

    b.controller->MoveLeft(true);
    // A quarter of a second is about half a turn, 180 degrees; asking for 120 leaves room for the
    // exact rate.
    Frames(15);
    EXPECT_GT(b.icon->transform().localRotation(), stopped + 120.0f);  // counter-clockwise now

    // Left is not released first, so the spin has to follow the change of direction and cannot
    // rely on passing through None.
    b.controller->MoveRight(true);  // a direct change starts the new spin
    float atSwitch = b.icon->transform().localRotation();
    Frames(15);
    EXPECT_LT(b.icon->transform().localRotation(), atSwitch - 120.0f);
}

TEST_F(MovementTest, HideBallHidesOnlyTheIcon) {
    Ball b = BallOnFloor();
    b.movement->HideBall(true);
    EXPECT_FALSE(b.icon->activeSelf());
    // The ball object stays active when its icon is hidden, so its components are not switched off
    // with the picture.
    EXPECT_TRUE(b.object->activeSelf());
    b.movement->HideBall(false);
    EXPECT_TRUE(b.icon->activeSelf());
}

TEST_F(MovementTest, OnlyContactsWithGroundLayerObjectsAreCounted) {
    // The two floors are 4 wide and 10 apart, so each ball touches just its own and the layer is
    // the one difference between them.
    MakeGround({0, -0.5f}, {4, 1});                    // ground layer
    MakeGround({10, -0.5f}, {4, 1}, /*layer=*/0);      // something else solid
    Ball onGround = MakeBall("Red", {0, BALL_RADIUS});
    Ball onOther = MakeBall("Blue", {10, BALL_RADIUS});
    Frames(10);
    EXPECT_TRUE(onGround.controller->CollisionWithGround());
    EXPECT_EQ(onGround.movement->groundCollisionCount(), 1);
    EXPECT_FALSE(onOther.controller->CollisionWithGround());

    // The ball is moved away instead of jumping, so the count can only return to 0 if the lost
    // contact is noticed. Three frames are too short for it to fall back.
    onGround.object->transform().SetPosition(Vec3(0, 20, 0));
    Frames(3);
    EXPECT_FALSE(onGround.controller->CollisionWithGround());
    EXPECT_EQ(onGround.movement->groundCollisionCount(), 0);
}

TEST_F(MovementTest, ATimeScaleOfZeroFreezesTheComputation) {
    Ball b = BallOnFloor();
    b.controller->MoveRight(true);
    // Four frames leave the ball at about 2 units per second, below the cap, so any further
    // acceleration during the freeze would show.
    Frames(4);
    Vec2 v = b.controller->GetVelocity();
    Engine::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(b.controller->GetVelocity(), v);
    // The time scale is global, so it is put back for whatever runs next. The check above is an
    // EXPECT and does not leave the test early, so this line is reached even when it fails.
    Engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace BallTest
