// The rope bridge as the shipped template builds it: planks tied to each other by hinges between two posts,
// which hold a ball, sag under it and let it roll across; a touch sets the planks swinging the ball's way with
// a creak; its rope is drawn through every hinge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/level_objects/rope.h"
#include "terrain_world.h"

namespace TerrainTest {
namespace {

class RopeTest : public TerrainWorld {
protected:
    void SetUp() override {
        TerrainWorld::SetUp();
        // The banks: ground tops level with the planks' tops, left of -3 and right of 3; the six planks span
        // the gap between them.
        MakeGround({-13, BANK_TOP - 1}, {20, 2});
        MakeGround({13, BANK_TOP - 1}, {20, 2});
        rope = Place<GamePlay::Rope>("rope_bridge");
        ASSERT_NE(rope, nullptr);
        Frames(1);
    }
    float LowestPlank() const {
        float lowest = 1e9f;
        for (auto& link : rope->links) lowest = std::min(lowest, link->position().y);
        return lowest;
    }
    // How far apart the two sides of the widest hinge have drifted.
    float WidestHingeGap() const {
        float widest = 0;
        for (auto& link : rope->links) {
            for (auto* hinge : link->gameObject().GetComponents<Engine::HingeJoint2D>()) {
                const Vec2 here = link->transform().TransformPoint(hinge->anchor);
                Vec2 there = hinge->connectedAnchor;
                if (Engine::Rigidbody2D* other = hinge->connectedBody.Get()) {
                    there = other->transform().TransformPoint(hinge->connectedAnchor);
                }
                widest = std::max(widest, (here - there).Length());
            }
        }
        return widest;
    }
    static constexpr float BANK_TOP = 0.13f;
    GamePlay::Rope* rope = nullptr;
};

TEST_F(RopeTest, ABallRollsAcrossTheBridgeWhichSagsUnderItAndHolds) {
    Seconds(1);
    const float restLowest = LowestPlank();
    Ball red = MakeBall("Red", {-5, BANK_TOP + BALL_RADIUS});
    Frames(2);
    red.controller->MoveRight(true);
    float ballLowest = 1e9f, plankLowest = 1e9f, widestGap = 0;
    bool creaked = false;
    for (int i = 0; i < 240 && red.position().x < 5; ++i) {
        Frames(1);
        creaked = creaked || Playing(rope->audio.Get()) == "rope_creak";
        ballLowest = std::min(ballLowest, red.position().y);
        plankLowest = std::min(plankLowest, LowestPlank());
        widestGap = std::max(widestGap, WidestHingeGap());
    }
    EXPECT_GT(red.position().x, 5) << "the ball did not get across";
    EXPECT_GT(ballLowest, -0.5f) << "the ball fell into the gap";
    EXPECT_LT(plankLowest, restLowest - 0.05f) << "the bridge did not give under the ball";
    EXPECT_LT(widestGap, 0.1f) << "the planks came apart";
    EXPECT_TRUE(creaked) << "the bridge's relay did not report the ball";
}

TEST_F(RopeTest, ABallWaitingInTheMiddleStaysUpOnPlanksThatHangBelowTheBanks) {
    Ball blue = MakeBall("Blue", {0, 0.8f});
    Seconds(3);
    EXPECT_GT(blue.position().y, -0.6f);
    EXPECT_LT(blue.position().y, BANK_TOP + BALL_RADIUS);
    EXPECT_TRUE(blue.movement->IsGrounded()) << "a ball on the planks must be able to jump";
    EXPECT_LT(WidestHingeGap(), 0.1f);
}

TEST_F(RopeTest, ATouchSwingsThePlanksTheBallsWayWithACreak) {
    struct Touch {
        const char* what;
        Vec2 ballVelocity;
        Vec2 push;  // the sign of the planks' velocity just after
    };
    const Touch touches[] = {
        {"rolling in from the left", {6, 0}, {1, 0}},
        {"rolling in from the right", {-6, 0}, {-1, 0}},
        {"dropping straight on", {0, -5}, {0, -1}},
    };
    Seconds(2);  // at rest
    Ball red = MakeBall("Red", {-20, 3});
    for (const Touch& t : touches) {
        red.body->SetVelocity(t.ballVelocity);
        for (auto& link : rope->links) link->SetVelocity({});
        rope->TriggerEnter("Red", red.object);
        EXPECT_EQ(Playing(rope->audio.Get()), "rope_creak") << t.what;
        for (auto& link : rope->links) {
            const Vec2 v = link->velocity();
            EXPECT_GT(v.x * t.push.x + v.y * t.push.y, 0.1f) << t.what;
        }
        rope->audio->Stop();
    }
}

TEST_F(RopeTest, ARopeWithAFigurePlaysItsWiggleOnceOnTheFirstTrack) {
    Engine::Lifecycle::DeferScope wiring;
    auto* figure = GameObject::Create("Figure")->AddComponent<Engine::SkeletonAnimation>();
    figure->skeletonDataFile = "skeleton/ball.json";
    rope->anim = figure->SelfRef<Engine::SkeletonAnimation>();
    rope->contact = "call";
    Frames(1);
    Ball red = MakeBall("Red", {-20, 3});
    rope->TriggerEnter("Red", red.object);
    auto entry = figure->AnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "call");
    EXPECT_FALSE(entry->loop) << "the wiggle plays once";
}

TEST_F(RopeTest, TheRopeIsDrawnThroughEveryHingeFromPostToPost) {
    Seconds(1);
    const auto& points = rope->line->points;
    ASSERT_EQ(points.size(), rope->links.size() + 1);
    EXPECT_NEAR(points.front().x, -3, 0.05f);
    EXPECT_NEAR(points.back().x, 3, 0.05f);
    for (size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x);
}

}  // namespace
}  // namespace TerrainTest
