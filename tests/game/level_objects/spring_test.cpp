// The spring of the shipped template: a ball that lands on it is launched higher than it could jump, the
// spring squashes and bounces back a moment later with its boing, a landing during a bounce snaps it to rest
// and starts again, and a body that is not a ball only snaps it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "game/level_objects/spring.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

class SpringTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        MakeGround({0, -0.5f}, {40, 1});
        GameObject* root = Engine::SceneLoader::InstantiatePrefab("spring", nullptr);
        ASSERT_NE(root, nullptr);
        spring = root->GetComponent<GamePlay::Spring>();
        ASSERT_NE(spring, nullptr);
        rest = Top();
        Frames(1);
    }
    float Top() const { return spring->obj->transform().localPosition().y; }
    bool Boing() const { return spring->audio->IsPlaying(); }

    GamePlay::Spring* spring = nullptr;
    float rest = 0;
};

TEST_F(SpringTest, ABallLandingOnItIsLaunchedHigherThanAJumpAndTheSpringPunchesAMomentLater) {
    Ball red = MakeBall("Red", {0, 2.5f});
    red.movement->jumpSpeed = 14;  // as the shipped ball jumps
    float highest = 0;
    bool launched = false;
    int framesToPunch = -1;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        if (!launched && red.body->velocity().y > 10) {
            launched = true;
            EXPECT_NEAR(Top(), rest, 1e-5f) << "the spring has not moved yet at the launch";
            EXPECT_FALSE(Boing());
            framesToPunch = 0;
        } else if (framesToPunch >= 0 && framesToPunch < 30) {
            ++framesToPunch;
            if (Top() < rest - 0.05f || Boing()) {
                EXPECT_LE(framesToPunch, 5) << "the bounce follows 0.05 s after the launch";
                EXPECT_TRUE(Boing());
                framesToPunch = 100;
            }
        }
        highest = std::max(highest, red.position().y);
    }
    EXPECT_TRUE(launched);
    EXPECT_EQ(framesToPunch, 100) << "the spring squashed and boinged";
    // A jump lifts the ball by jumpSpeed^2 / (2 * up gravity); the spring's push is larger.
    const float jumpApex = 0.55f + red.movement->jumpSpeed * red.movement->jumpSpeed / (2 * red.movement->jumpSpeedUp);
    EXPECT_GT(highest, jumpApex);
}

TEST_F(SpringTest, ALandingDuringABounceSnapsItToRestLaunchesAtOnceAndBouncesAgain) {
    Ball red = MakeBall("Red", {5, 0.5f});
    spring->CollisionEnter("Red", red.object);
    Frames(12);  // 0.2 s into the bounce
    ASSERT_TRUE(spring->IsBouncing());
    ASSERT_GT(std::fabs(Top() - rest), 1e-3f) << "mid-shake";
    const float before = red.body->velocity().y;
    spring->CollisionEnter("Red", red.object);
    EXPECT_NEAR(Top(), rest, 1e-5f) << "snapped to rest at once";
    EXPECT_NEAR(red.body->velocity().y, before + spring->force.y, 1e-3f) << "launched immediately";
    EXPECT_FALSE(spring->IsBouncing());
    Frames(4);
    EXPECT_TRUE(spring->IsBouncing()) << "a new shake 0.05 s later";
}

TEST_F(SpringTest, ABodyThatIsNoBallOnlySnapsTheSpring) {
    Ball red = MakeBall("Red", {5, 0.5f});
    spring->CollisionEnter("Red", red.object);
    Frames(12);
    ASSERT_TRUE(spring->IsBouncing());
    spring->audio->Stop();
    GameObject* crate = MakeGround({5, 3}, {1, 1});
    crate->tag = "Box";
    spring->CollisionEnter("Box", crate);
    EXPECT_NEAR(Top(), rest, 1e-5f);
    Frames(10);
    EXPECT_FALSE(spring->IsBouncing()) << "no new bounce";
    EXPECT_FALSE(Boing()) << "and no sound";
}

}  // namespace
}  // namespace BallTest
