// The upright stamper template (the stamper turned to crush from above, as levels place it over the floor):
// its jaws travel up and down instead of sideways, the top one carrying its piston rod, so a ball on the
// floor under it is left alone while it is open and crushed when it closes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "game/level_objects/spike.h"
#include "game/level_objects/stamping.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

using GamePlay::Stamping;

class UprightStamperTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        MakeLevelController();
        GameObject* root = Engine::SceneLoader::InstantiatePrefab("stamper_upright", nullptr);
        ASSERT_NE(root, nullptr);
        // Its centre at a resting ball's height over the floor (y = 0).
        root->transform().SetPosition(Vec2{0, BALL_RADIUS});
        stamper = root->GetComponent<Stamping>();
        ASSERT_NE(stamper, nullptr);
        CheckPoint* cp = MakeCheckPoint({-5, 1});
        for (GameObject* jaw : {stamper->left.Get(), stamper->right.Get()})
            jaw->GetComponent<GamePlay::Spike>()->checkPoint = cp->SelfRef<CheckPoint>();
        MakeGround({0, -0.5f}, {12, 1});
        Frames(1);
    }
    // Steps game time to `t` seconds after the first frame; true as soon as the ball is dead.
    bool DiesBy(const Ball& b, float t) {
        while (_frame < int(std::lround(t * 60))) {
            Frames(1);
            ++_frame;
            if (b.health->IsDie()) return true;
        }
        return false;
    }
    Vec2 Top() const { return stamper->right->transform().position().xy(); }
    Vec2 Bottom() const { return stamper->left->transform().position().xy(); }

    Stamping* stamper = nullptr;
    int _frame = 0;
};

TEST_F(UprightStamperTest, ItsJawsMeetOverTheFloorAndCrushABallLeftUnderThemOnlyWhenTheyClose) {
    const float open = stamper->distance + Stamping::DELTA;
    const float firstClose = stamper->firstDelay + stamper->delay;
    Ball red = MakeBall("Red", {0, BALL_RADIUS});
    GameObject* piston = stamper->right->Find("Piston");
    ASSERT_NE(piston, nullptr) << "the top jaw carries its piston rod";
    const float rod = piston->transform().position().y - Top().y;
    EXPECT_GT(rod, 0.5f) << "the rod rises from the top jaw";

    // Open: the top jaw hangs above the ball, the bottom one lies under the floor, straight above each other.
    EXPECT_FALSE(DiesBy(red, firstClose - 0.05f)) << "the open jaws leave a ball under them alone";
    EXPECT_NEAR(Top().y, BALL_RADIUS + open, 0.02f);
    EXPECT_NEAR(Bottom().y, BALL_RADIUS - open, 0.02f);
    EXPECT_LT(Bottom().y + 0.5f, 0) << "the open bottom jaw is in its slot under the floor";
    EXPECT_NEAR(Top().x, 0, 0.02f);
    EXPECT_NEAR(Bottom().x, 0, 0.02f);

    // Closing: the jaws come together over the ball and crush it.
    EXPECT_TRUE(DiesBy(red, firstClose + stamper->duration + 0.1f));
    EXPECT_NEAR(Top().y, BALL_RADIUS + Stamping::DELTA, 0.02f);
    EXPECT_NEAR(Bottom().y, BALL_RADIUS - Stamping::DELTA, 0.02f);
    EXPECT_NEAR(piston->transform().position().y - Top().y, rod, 0.01f) << "the rod travels with the jaw";
}

}  // namespace
}  // namespace BallTest
