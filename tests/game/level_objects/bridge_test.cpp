// The hinged bridge as the shipped template builds it: the plank swings down on its hinge to the lower limit its
// content sets, clunks once when it comes to rest there (not every frame), and again only after it has swung
// clear of the limits and back.
#include <gtest/gtest.h>

#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/bridge.h"
#include "terrain_world.h"

namespace TerrainTest {
namespace {

struct Limits {
    const char* name;
    float minAngle, maxAngle;
};

class BridgeTest : public TerrainWorld, public ::testing::WithParamInterface<Limits> {
protected:
    GamePlay::Bridge* MakeBridge(float minAngle, float maxAngle) {
        bridge = Place<GamePlay::Bridge>("bridge");
        bridge->minAngle = minAngle;
        bridge->maxAngle = maxAngle;
        return bridge;
    }
    float Angle() const { return bridge->joint2D->jointAngle(); }
    Engine::Rigidbody2D* Plank() const { return bridge->joint2D->GetComponent<Engine::Rigidbody2D>(); }
    bool Clunking() const { return Playing(bridge->audio.Get()) == "bridge_clunk"; }
    GamePlay::Bridge* bridge = nullptr;
};

TEST_P(BridgeTest, ThePlankComesToRestAgainstItsLowerLimitAndClunksOnce) {
    const Limits& l = GetParam();
    MakeBridge(l.minAngle, l.maxAngle);
    Frames(1);
    // Laid flat against its upper limit, it has clunked on its first frame; tilted clear of it, it has not.
    EXPECT_EQ(Clunking(), l.maxAngle == 0);
    int clunks = 0;
    for (int i = 0; i < 180; ++i) {
        const bool was = Clunking();
        const float at = bridge->audio->Source()->time();
        Frames(1);
        // A start, or a restart of a clunk still sounding.
        if (Clunking() && (!was || bridge->audio->Source()->time() < at)) ++clunks;
    }
    EXPECT_NEAR(Angle(), l.minAngle, 1.5f);
    EXPECT_EQ(clunks, 1) << "one clunk as it lands on the lower limit";
    EXPECT_TRUE(bridge->hasClunked());
    // Resting there it stays silent: the clunk is not replayed every frame.
    EXPECT_FALSE(Clunking());
}

INSTANTIATE_TEST_SUITE_P(Swings, BridgeTest,
                         ::testing::Values(Limits{"Forty", -40, 0}, Limits{"Seventy", -70, 0},
                                           Limits{"TiltedUp", -25, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, SwungClearOfTheLimitsAndBackItClunksAgain) {
    MakeBridge(-40, 0);
    Seconds(3);
    ASSERT_NEAR(Angle(), -40, 1.5f);
    ASSERT_FALSE(Clunking());
    // A knock lifts the plank's free end well clear of the lower limit.
    Plank()->SetAngularVelocity(120);
    bool cleared = false;
    bool clunkedAgain = false;
    for (int i = 0; i < 180 && !clunkedAgain; ++i) {
        Frames(1);
        if (!bridge->hasClunked()) cleared = true;
        if (cleared && Clunking()) clunkedAgain = true;
    }
    EXPECT_TRUE(cleared) << "the mark is cleared once the plank is more than a degree from the limits";
    EXPECT_TRUE(clunkedAgain);
}

TEST_F(BridgeTest, ChangedLimitsTakeHoldWhenTheyAreApplied) {
    MakeBridge(-40, 0);
    Seconds(3);
    ASSERT_NEAR(Angle(), -40, 1.5f);
    bridge->minAngle = -80;
    bridge->OnValueChange();
    Seconds(3);
    EXPECT_NEAR(Angle(), -80, 1.5f);
    EXPECT_EQ(bridge->joint2D->limits().min, -80);
}

}  // namespace
}  // namespace TerrainTest
