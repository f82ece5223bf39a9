// The moving platforms as the shipped templates build them (content/fixtures/platforms_fixture.json): a ball
// rides every kind for a whole cycle of its track and stays aboard at the platform's speed, alone and with
// the other ball beside it, also once its own braking has stopped it on the platform; a drop platform drops
// and comes back on time; a wheel turns once in two of its half-turn times; a side touch is not a ride.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/level_play/ball_world.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_objects/drop_platform.h"
#include "game/level_objects/platform.h"
#include "game/level_objects/rotate_platform.h"
#include "game/level_objects/spin_platform.h"
#include "game/level_objects/stand_up_move_platform.h"
#include "game/level_objects/trigger_platform.h"

namespace BallTest {
namespace {

constexpr float SPEED = 2;  // the templates' speed, world units per second

class PlatformsTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("platforms_fixture")) << Engine::SceneManager::LastError();
        red = Named("Red");
        blue = Named("Blue");
        ASSERT_TRUE(red && blue);
        Frames(5);
    }
    // An object by its path of names from the scene's root ("Shuttle/Body").
    GameObject* Named(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* root = Engine::SceneManager::ActiveScene().Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(path.substr(slash + 1));
    }
    void Place(GameObject* ball, Vec2 at) {
        ball->transform().SetPosition(Vec3(at, 0));
        ball->GetComponent<CharacterController>()->SetVelocity({0, 0});
    }
    // Sets the ball (or both) down on top of the body and lets them land.
    void Board(GameObject* body, bool both) {
        const Vec2 top = body->transform().position().xy() + Vec2{0, 0.76f};
        Place(red, top + Vec2{both ? -0.6f : 0.0f, 0});
        if (both) Place(blue, top + Vec2{0.6f, 0});
        Frames(12);
    }

    // What a ride looked like: how far each ball strayed from where it sat on the body, on how many frames
    // it was not carried by it, how far the body went, and the fastest the body and the ball moved.
    struct Ride {
        float worstStray = 0;
        int framesOff = 0;
        float bodyTravel = 0;
        float bodyTopSpeed = 0;
        float worstSpeedGap = 0;
    };
    Ride Watch(GameObject* body, bool both, int frames, const std::function<void(int)>& atFrame = {}) {
        Ride ride;
        std::vector<GameObject*> balls{red};
        if (both) balls.push_back(blue);
        std::vector<Vec2> seat, last;
        const Vec2 start = body->transform().position().xy();
        Vec2 lastBody = start, low = start, high = start;
        for (GameObject* b : balls) {
            seat.push_back(b->transform().position().xy() - start);
            last.push_back(b->transform().position().xy());
        }
        // Speeds over windows of half a second: 25 physics steps of 50 Hz, so the steps a frame happens to
        // get hardly count.
        constexpr int WINDOW = 30;
        for (int f = 0; f < frames; ++f) {
            if (atFrame) atFrame(f);
            Frames(1);
            const Vec2 at = body->transform().position().xy();
            low = {std::min(low.x, at.x), std::min(low.y, at.y)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y)};
            for (size_t i = 0; i < balls.size(); ++i) {
                const Vec2 p = balls[i]->transform().position().xy();
                ride.worstStray = std::max(ride.worstStray, (p - at - seat[i]).Length());
                if (balls[i]->parent() != body) ++ride.framesOff;
            }
            if ((f + 1) % WINDOW != 0) continue;
            const Vec2 bodyStep = at - lastBody;
            ride.bodyTopSpeed = std::max(ride.bodyTopSpeed, bodyStep.Length() * 60 / WINDOW);
            for (size_t i = 0; i < balls.size(); ++i) {
                const Vec2 p = balls[i]->transform().position().xy();
                ride.worstSpeedGap = std::max(ride.worstSpeedGap, (p - last[i] - bodyStep).Length() * 60 / WINDOW);
                last[i] = p;
            }
            lastBody = at;
        }
        ride.bodyTravel = (high - low).Length();
        return ride;
    }
    static void ExpectCarried(const Ride& ride, float track) {
        EXPECT_EQ(ride.framesOff, 0) << "the ball stays aboard the whole time";
        EXPECT_LT(ride.worstStray, 0.08f) << "no slipping and no jitter on the platform";
        EXPECT_GT(ride.bodyTravel, track - 0.1f) << "the platform went the whole way";
        EXPECT_NEAR(ride.bodyTopSpeed, SPEED, 0.25f);
        EXPECT_LT(ride.worstSpeedGap, 0.15f) << "the ball moves at the platform's speed";
    }

    GameObject* red = nullptr;
    GameObject* blue = nullptr;
};

struct RideCase {
    const char* name;
    const char* body;
    float track;   // the farthest the body gets from where the ride starts
    int frames;    // a whole cycle
    bool both;
};

class PlatformRideTest : public PlatformsTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(PlatformRideTest, ABallRidesAWholeCycleAboardAtThePlatformsSpeed) {
    const RideCase& c = GetParam();
    GameObject* body = Named(c.body);
    ASSERT_NE(body, nullptr);
    const std::string kind = c.body;
    if (kind.rfind("Lift", 0) == 0) {
        // Parked at its start until a ball stands on it.
        Board(body, c.both);
        ExpectCarried(Watch(body, c.both, c.frames), c.track);
        return;
    }
    if (kind.rfind("Ferry", 0) == 0) {
        auto* ferry = Named("Ferry")->GetComponent<GamePlay::TriggerPlatform>();
        Board(body, c.both);
        const Ride ride = Watch(body, c.both, c.frames, [&](int f) {
            if (f == 0) ferry->SwitchOn(nullptr);
            if (f == c.frames / 2) ferry->SwitchOff(nullptr);
        });
        ExpectCarried(ride, c.track);
        return;
    }
    Board(body, c.both);
    ExpectCarried(Watch(body, c.both, c.frames), c.track);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlatformRideTest,
    ::testing::Values(RideCase{"Shuttle", "Shuttle/Body", 6, 6 * 60 + 30, false},
                      RideCase{"ShuttleTwoBalls", "Shuttle/Body", 6, 6 * 60 + 30, true},
                      RideCase{"Elevator", "Elevator/Body", 4, 4 * 60 + 30, false},
                      RideCase{"ElevatorTwoBalls", "Elevator/Body", 4, 4 * 60 + 30, true},
                      RideCase{"Ferry", "Ferry/Body", 6, 6 * 60 + 20, false},
                      RideCase{"FerryTwoBalls", "Ferry/Body", 6, 6 * 60 + 20, true},
                      // The lift sets off as the first ball lands: its ride is watched from there on.
                      RideCase{"Lift", "Lift/Body", 4.5f, 5 * 30 + 30, false},
                      RideCase{"LiftTwoBalls", "Lift/Body", 4.5f, 5 * 30 + 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformsTest, ABallRidesAWheelSeatForAWholeTurnAndTheWheelTurnsOnceInTwoHalfTurnTimes) {
    GameObject* hub = Named("Wheel");
    GameObject* seat = Named("Wheel/Seat 2");  // the one on top at the start
    ASSERT_TRUE(hub && seat);
    const float startAngle = hub->transform().rotation();
    Board(seat, true);
    const float afterBoarding = hub->transform().rotation();
    int framesOff = 0;
    float worstStray = 0;
    const Vec2 sitRed = red->transform().position().xy() - seat->transform().position().xy();
    const float speed = hub->GetComponent<GamePlay::SpinPlatform>()->speed;
    for (int f = 0; f < int(2 * speed * 60); ++f) {
        Frames(1);
        if (red->parent() != seat || blue->parent() != seat) ++framesOff;
        const Vec2 sit = red->transform().position().xy() - seat->transform().position().xy();
        worstStray = std::max(worstStray, (sit - sitRed).Length());
    }
    EXPECT_EQ(framesOff, 0) << "both balls stay on the seat for the whole turn";
    EXPECT_LT(worstStray, 0.08f);
    EXPECT_NEAR(seat->transform().rotation(), 0, 0.01f) << "the seat is held level";
    const float turned = std::remainder(hub->transform().rotation() - afterBoarding, 360.0f);
    EXPECT_NEAR(turned, 0, 1.0f) << "one whole turn (clockwise) in twice the half-turn time";
    (void)startAngle;
}

TEST_F(PlatformsTest, ABallThatBrakesToAStopOnAMovingPlatformComesToRestOnItNotOnTheGroundBelow) {
    GameObject* body = Named("Shuttle/Body");
    Board(body, false);
    auto* movement = red->GetComponent<CharacterMovement>();
    movement->MoveRight();
    Frames(8);
    movement->EndMoveRight();
    Frames(30);  // braking is over
    const Ride ride = Watch(body, false, 4 * 60);
    EXPECT_EQ(ride.framesOff, 0);
    EXPECT_LT(ride.worstStray, 0.08f) << "braking stops the ball relative to the platform";
}

TEST_F(PlatformsTest, ADropPlatformDropsAfterItsTimeAndIsSolidAgainAfterItsRespawnTime) {
    auto* drop = Named("Trapdoor")->GetComponent<GamePlay::DropPlatform>();
    GameObject* leaf = Named("Trapdoor/Leaf");
    ASSERT_TRUE(drop && leaf);
    auto* collider = leaf->GetComponent<Engine::Collider2D>();
    auto* tilt = Named("Trapdoor")->GetComponent<GamePlay::RotatePlatform>();
    Place(red, leaf->transform().position().xy() + Vec2{1, 0.9f});
    int frame = 0, dropped = -1, solidAgain = -1;
    while (frame < 8 * 60 && !drop->isCycling()) {
        Frames(1);
        ++frame;
    }
    ASSERT_TRUE(drop->isCycling()) << "the ball's landing starts the cycle";
    const int contact = frame;
    float lowest = red->transform().position().y;
    for (int f = 0; f < 6 * 60; ++f) {
        if (f == 60) drop->OnCollision("Red", red);  // a touch during the cycle changes nothing
        Frames(1);
        ++frame;
        lowest = std::min(lowest, red->transform().position().y);
        if (dropped < 0 && !collider->enabled()) dropped = frame;
        if (dropped >= 0 && solidAgain < 0 && collider->enabled()) solidAgain = frame;
    }
    ASSERT_GE(dropped, 0);
    ASSERT_GE(solidAgain, 0);
    EXPECT_NEAR((dropped - contact) / 60.0f, drop->existDuration, 2.5f / 60);
    EXPECT_NEAR((solidAgain - dropped) / 60.0f, drop->respawnDuration + tilt->duration, 2.5f / 60);
    EXPECT_LT(lowest, leaf->transform().position().y - 1) << "the ball fell through";
    EXPECT_NEAR(leaf->transform().localRotation(), tilt->openAngle, 0.01f) << "level again";
    EXPECT_FALSE(drop->isCycling()) << "the next touch starts a new cycle";
}

TEST_F(PlatformsTest, ABallTouchingASurfaceFromTheSideIsNotCarriedAndItsLeavingDoesNotEndAnothersRide) {
    GameObject* body = Named("Lift/Body");
    auto* surface = body->GetComponent<GamePlay::Platform>();
    int enters = 0, exits = 0;
    surface->onCharacterEnter.AddListener([&] { ++enters; });
    surface->onCharacterExit.AddListener([&] { ++exits; });
    const Vec2 at = body->transform().position().xy();
    Place(blue, at + Vec2{2, 0});  // level with the surface: a side touch
    Frames(1);
    surface->CollisionEnter("Blue", blue);
    EXPECT_EQ(blue->parent(), nullptr);
    Board(body, false);
    EXPECT_EQ(red->parent(), body);
    EXPECT_EQ(enters, 1);
    surface->CollisionExit("Blue", blue);
    EXPECT_EQ(red->parent(), body) << "the rider is still carried";
    EXPECT_EQ(exits, 0) << "the ride has not ended";
    EXPECT_EQ(surface->countPlayer(), 1);
}

TEST_F(PlatformsTest, ATriggerPlatformSwitchedOffHalfWayTurnsBackAtOnceAndTakesTheWholeLegTimeForThePartLeg) {
    auto* ferry = Named("Ferry")->GetComponent<GamePlay::TriggerPlatform>();
    GameObject* body = Named("Ferry/Body");
    const Vec2 start = body->transform().position().xy();
    ferry->SwitchOn(nullptr);
    Frames(90);  // half of the three-second leg
    const float halfWay = body->transform().position().x;
    EXPECT_NEAR(halfWay - start.x, 3, 0.15f);
    ferry->SwitchOff(nullptr);
    Frames(2);
    EXPECT_LT(body->transform().position().x, halfWay) << "it turns back at once";
    Frames(88);
    EXPECT_NEAR(body->transform().position().x, start.x + 1.5f, 0.15f) << "half the way back at half the leg time";
    Frames(100);
    EXPECT_NEAR(body->transform().position().x, start.x, 0.01f);
}

}  // namespace
}  // namespace BallTest
