// The ball facade and its presentation: skins per ball, base loops, idle chain, call and win poses, the
// marker, the magnet area and its pull effect, and the follower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/skeleton/animation_state.h"
#include "game/characters/follower.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

using UserDataModel::UserDataController;

class ControllerTest : public BallWorld {
protected:
    // Track 0 carries the base loop and track 1 the idle, call and win poses. An empty track gives
    // an empty string, so a gap between two animations fails a comparison instead of dereferencing
    // null.
    static std::string Playing(const Ball& b, int track) {
        auto entry = b.skeleton->AnimationState().GetCurrent(track);
        return entry ? entry->name() : std::string();
    }
    static bool Contains(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(ControllerTest, EachBallWearsItsOwnVariantOfTheChosenSkinAndItsBaseLoop) {
    struct Case {
        std::string skin;
        std::string base;
    };
    // Skin "21" has a base loop of its own, while the other two share one; the cases cover both
    // outcomes.
    const Case cases[] = {{"5", "special_anim_mix"}, {"21", "body_FnW"}, {"0", "special_anim_mix"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // Each round starts from an empty world, so the balls of the round before cannot touch the
        // new ones. The skin is chosen before the balls are made, because they dress themselves
        // from that choice when they start.
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        UserDataController::UpdateSelectedSkin(c.skin);
        // The ground is centred at -0.5 and 1 high, so its top lies at y = 0 and a ball centred at
        // BALL_RADIUS just rests on it.
        MakeGround({0, -0.5f}, {40, 1});
        Ball red = MakeBall("Red", {0, BALL_RADIUS});
        Ball blue = MakeBall("Blue", {3, BALL_RADIUS});
        Frames(1);
        EXPECT_EQ(red.skeleton->skin().name, c.skin + "_1");
        EXPECT_EQ(blue.skeleton->skin().name, c.skin + "_2");
        EXPECT_EQ(Playing(red, 0), c.base);
        EXPECT_EQ(Playing(blue, 0), c.base);
        EXPECT_TRUE(red.skeleton->AnimationState().GetCurrent(0)->loop);
    }
}

TEST_F(ControllerTest, ASkinOnTrialIsWornByBothBalls) {
    UserDataController::UpdateSelectedSkin("3");
    // The trial skin takes precedence over the stored choice "3", and each ball still adds its own
    // suffix.
    UserDataController::DemoSkin("9");
    MakeGround({0, -0.5f}, {40, 1});
    Ball red = MakeBall("Red", {0, BALL_RADIUS});
    Ball blue = MakeBall("Blue", {3, BALL_RADIUS});
    Frames(1);
    EXPECT_EQ(red.skeleton->skin().name, "9_1");
    EXPECT_EQ(blue.skeleton->skin().name, "9_2");
}

TEST_F(ControllerTest, TheIdleChainRunsAfterTheSkinIsOnAndKeepsPickingIdles) {
    Ball b = BallOnFloor();
    Frames(1);
    std::string first = Playing(b, 1);
    ASSERT_TRUE(Contains(b.animation->idles, first)) << first;
    // Each idle is followed by a fresh pick: after several seconds an idle is still playing on track 1, and
    // more than one has been seen.
    std::set<std::string> seen{first};
    // Ten seconds, checked frame by frame: since an empty track reads as an empty string, even a
    // single frame without an idle between two picks would fail.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        std::string now = Playing(b, 1);
        ASSERT_TRUE(Contains(b.animation->idles, now)) << now;
        seen.insert(now);
    }
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(Playing(b, 0), "special_anim_mix");
}

TEST_F(ControllerTest, TryingASkinMidLevelKeepsTheFigureAnimated) {
    Ball b = BallOnFloor("Blue");
    Frames(5);
    // The skin and both tracks are checked before any frame is stepped, so TrySkin must swap the
    // skin and restart the base loop and the idle chain within the call.
    b.controller->TrySkin("12");
    EXPECT_EQ(b.skeleton->skin().name, "12_2");
    EXPECT_EQ(Playing(b, 0), "special_anim_mix");
    EXPECT_TRUE(Contains(b.animation->idles, Playing(b, 1)));
    Frames(200);  // the chain carries on in the new animation state
    EXPECT_TRUE(Contains(b.animation->idles, Playing(b, 1)));
}

TEST_F(ControllerTest, CallAndWinLoopKeepTheFigureUprightUntilTheNextIdle) {
    Ball b = BallOnFloor();
    Frames(1);
    // The direction stays held through the whole test, so the icon would keep turning if the poses
    // did not hold it upright.
    b.controller->MoveRight(true);  // the icon spins
    b.controller->PlayCallAnim();
    EXPECT_TRUE(Contains(b.animation->callAnims, Playing(b, 1)));
    EXPECT_TRUE(b.skeleton->AnimationState().GetCurrent(1)->loop);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // This reads the world rotation, which is what the player sees; the last check of the test
        // reads the local one to find the spin again.
        ASSERT_NEAR(b.icon->transform().rotation(), 0.0f, 1e-3f);
    }
    b.controller->PlayWinAnim();
    EXPECT_TRUE(Contains(b.animation->winAnims, Playing(b, 1)));
    Frames(120);  // a looping celebration never hands over by itself
    EXPECT_TRUE(Contains(b.animation->winAnims, Playing(b, 1)));
    EXPECT_NEAR(b.icon->transform().rotation(), 0.0f, 1e-3f);

    // Going back to idle releases the forced upright stance, and the direction still held makes
    // the icon spin without a new key press.
    b.controller->PlayIdle();
    Frames(10);
    EXPECT_FALSE(b.animation->forceStay());
    EXPECT_GT(std::fabs(b.icon->transform().localRotation()), 1.0f);  // spinning again
}

TEST_F(ControllerTest, AnAnimationCompletionRunsTheActionGivenWithIt) {
    Ball b = BallOnFloor();
    Frames(1);
    int done = 0;
    // Track 2 is free of the base loop and the idles. 0.7 s is 42 frames, so the action must not
    // have run at frame 40 and must have run by frame 45.
    b.animation->PlayAnim("body_squash", 2, false, [&] { ++done; });  // 0.7 s
    Frames(40);
    EXPECT_EQ(done, 0);
    Frames(5);
    EXPECT_EQ(done, 1);
    Frames(120);  // other tracks keep completing loops; the action belongs to the squash alone
    EXPECT_EQ(done, 1);
}

// No frame is stepped here: marker, sparkle and listener must all follow within the call.
TEST_F(ControllerTest, SelectionShowsTheMarkerSparkleAndListenerOfOneBall) {
    Ball b = BallOnFloor();
    b.controller->OnCharacterSelected(false);
    EXPECT_FALSE(b.marker->activeSelf());
    EXPECT_FALSE(b.sparkle->activeSelf());
    EXPECT_FALSE(b.listener->enabled());
    b.controller->OnCharacterSelected(true);
    EXPECT_TRUE(b.marker->activeSelf());
    EXPECT_TRUE(b.sparkle->activeSelf());
    EXPECT_TRUE(b.listener->enabled());
}

TEST_F(ControllerTest, HidingTheBallHidesIconMarkerAndMagnetButShowingOnlyBringsTheMagnetBackWithMagnetTime) {
    for (bool magnetTime : {false, true}) {
        SCOPED_TRACE(magnetTime ? "magnet time running" : "no magnet time");
        Engine::Application::ResetForTests();
        Engine::Physics2D::ResetForTests();
        // The hook is a static member that outlives this round, so it captures the flag by value;
        // a reference to the loop variable would dangle.
        CharacterController::isMagnetTimeRunning = [magnetTime] { return magnetTime; };
        Ball b = BallOnFloor();
        b.controller->OnCharacterSelected(true);
        b.controller->ActiveMagnetic(true);
        b.controller->HideBall(true);
        EXPECT_FALSE(b.icon->activeSelf());
        EXPECT_FALSE(b.marker->activeSelf());
        EXPECT_FALSE(b.magnetArea->activeSelf());
        EXPECT_TRUE(b.sparkle->activeSelf());  // left as it is
        EXPECT_TRUE(b.listener->enabled());

        b.controller->HideBall(false);
        EXPECT_TRUE(b.icon->activeSelf());
        EXPECT_TRUE(b.marker->activeSelf());
        // The magnet was switched on before hiding, but that is not remembered: whether it returns
        // depends on the hook alone.
        EXPECT_EQ(b.magnetArea->activeSelf(), magnetTime);
    }
}

TEST_F(ControllerTest, ThePullEffectStaysOnWhileAnyCoinIsInFlight) {
    Ball b = BallOnFloor();
    b.controller->ActiveMagnetic(true);
    ASSERT_TRUE(b.magnetArea->activeSelf());
    // Each coin in flight adds one and each report takes one off: 1, 2, 1, 0. The surplus report
    // must leave the count at 0; at -1, the next coin would bring it to 0 and the effect would
    // stay dark.
    b.magnetRelay->SetCollectCoin();
    b.magnetRelay->SetCollectCoin();
    EXPECT_TRUE(b.magnetEffect->activeSelf());
    b.magnetRelay->SetCollectComplete();
    EXPECT_TRUE(b.magnetEffect->activeSelf());  // one coin still on its way
    b.magnetRelay->SetCollectComplete();
    EXPECT_FALSE(b.magnetEffect->activeSelf());
    b.magnetRelay->SetCollectComplete();  // a surplus report
    EXPECT_EQ(b.magnetic->currentCoinCollect(), 0);
    b.magnetRelay->SetCollectCoin();
    EXPECT_TRUE(b.magnetEffect->activeSelf());  // the count did not go negative
    b.controller->ActiveMagnetic(false);
    EXPECT_FALSE(b.magnetArea->activeSelf());
}

TEST_F(ControllerTest, PushesAreIgnoredOnADeadBallButVelocityCanStillBeSet) {
    Ball b = BallOnFloor("Red", 0, {.withSkeleton = true, .withDeathSounds = false});
    CheckPoint* cp = MakeCheckPoint({0, 3});
    Frames(2);
    b.controller->AddForce({3, 0});
    // The push shows in the velocity within the call, so it can be compared before a frame of
    // braking changes it.
    EXPECT_NEAR(b.body->velocity().x, 3.0f, 1e-4f);
    // The ball is brought to rest before the fatal hit, so any velocity seen afterwards must come
    // from a push that was let through.
    b.body->SetVelocity({});
    b.controller->Damage(cp, {0, 0}, 1);
    ASSERT_TRUE(b.health->IsDie());
    b.controller->AddForce({5, 5});
    EXPECT_EQ(b.body->velocity(), Vec2(0, 0));
    // The push that comes with a hit is dropped on a dead ball as well, not just a direct
    // AddForce.
    b.controller->Damage(cp, {5, 5}, 1);
    EXPECT_EQ(b.body->velocity(), Vec2(0, 0));
    b.controller->SetVelocity({2, 0});
    EXPECT_EQ(b.body->velocity(), Vec2(2, 0));
}

TEST_F(ControllerTest, TheFollowerFacesTheLastDirectionAndNeverTurns) {
    Ball b = BallOnFloor();
    // The face is a child of the icon, so it would inherit the spin unless the follower cancelled
    // it frame by frame.
    GameObject* face = GameObject::Create("Face", b.icon);
    auto* follower = face->AddComponent<Follower>();
    follower->target = b.movement->SelfRef<CharacterMovement>();
    Frames(1);
    EXPECT_EQ(face->transform().localScale(), Vec3(1, 1, 1));
    b.controller->MoveLeft(true);
    Frames(10);
    // Facing left is a mirrored x scale, not a rotation, which is why the rotation can stay at 0.
    EXPECT_EQ(face->transform().localScale(), Vec3(-1, 1, 1));
    EXPECT_NEAR(face->transform().rotation(), 0.0f, 1e-3f);  // the icon under it spins, it does not
    b.controller->CancelAllMove();
    Frames(30);
    EXPECT_EQ(face->transform().localScale(), Vec3(-1, 1, 1));  // stopped: still facing left
    b.controller->MoveRight(true);
    Frames(1);
    EXPECT_EQ(face->transform().localScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace BallTest
