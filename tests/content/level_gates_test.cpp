// A player's natural move at a gate: roll the ball in, let go and hand over to the other ball. In every level
// the ball then comes to rest inside its open gate (or the rescue cage), which stays open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content_run_fixture.h"
#include "level_files.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/characters/character_controller.h"
#include "game/level_objects/basic_gate.h"
#include "game/level_objects/cage.h"
#include "game/level_objects/door_key.h"
#include "game/level_objects/gate.h"
#include "game/level_play/game_play_controller.h"

namespace {

// How far in front of its exit the ball starts its roll, and how long the player holds the direction at
// most: until the ball's centre passes the middle of the doorway.
constexpr float RUN_UP = 3.0f;
constexpr int MAX_ROLL_FRAMES = 180;

struct Case {
    int level;
    const char* colour;
};

class LevelGatesTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<Case> {
protected:
    // The exit of that colour: its gate, or the rescue cage both balls share.
    Engine::GameObject* Exit(const std::string& colour) {
        for (auto* gate : All<GamePlay::Door::BasicGate>())
            if (gate->Colour() == colour) return &gate->gameObject();
        for (auto* gate : All<GamePlay::Door::Gate>())
            if (gate->collisionTag == colour) return &gate->gameObject();
        for (auto* cage : All<GamePlay::Item::Cage>()) return &cage->gameObject();
        return nullptr;
    }

    static void Place(GamePlay::Characters::CharacterController& ball, Engine::Vec2 at) {
        ball.transform().SetPosition(at);
        if (auto* body = ball.GetComponent<Engine::Rigidbody2D>()) {
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
    }
};

TEST_P(LevelGatesTest, ABallRolledIntoItsOpenExitStaysThereAfterTheHandOver) {
    const Case c = GetParam();
    const std::string colour = c.colour;
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(TestSupport::LevelSceneName(c.level))) << Engine::SceneManager::LastError();
    Frames(30);
    auto* controller = GamePlay::GamePlayController::Instance();
    ASSERT_NE(controller, nullptr);
    GamePlay::Characters::CharacterController* ball = colour == "Red" ? controller->red.Get() : controller->blue.Get();
    ASSERT_NE(ball, nullptr);
    Engine::GameObject* exit = Exit(colour);
    ASSERT_NE(exit, nullptr) << "no exit for " << colour;

    // The ball under control, its key found.
    if (controller->controlCharacter.Get() != ball) {
        Engine::Input::SimulateKeyPress(Engine::Key::Tab);
        Frames(30);
    }
    ASSERT_EQ(controller->controlCharacter.Get(), ball);
    for (auto* key : All<GamePlay::Door::DoorKey>())
        if (key->collisionTag == colour) key->TriggerEnter(colour, &ball->gameObject());
    Frames(60);

    // A run-up on the open side of the doorway (its stop, or back wall, is on the other), then roll in and
    // let go.
    const Engine::Vec2 door = exit->transform().position().xy();
    auto blocked = [&](float side) {
        return static_cast<bool>(Engine::Physics2D::Raycast({door.x, door.y + 0.3f}, {side, 0}, 2.0f,
                                                            Engine::LayerMask::GetMask({"Ground"})));
    };
    const float side = blocked(1) && !blocked(-1) ? -1.0f : 1.0f;
    ASSERT_FALSE(blocked(side) && blocked(-side)) << colour << "'s exit is walled in on both sides";
    Place(*ball, {door.x + side * RUN_UP, door.y + 0.6f});
    Frames(40);
    const Engine::Key towards = side < 0 ? Engine::Key::Right : Engine::Key::Left;
    Engine::Input::SimulateKeyDown(towards);
    int frames = 0;
    while (frames < MAX_ROLL_FRAMES && (ball->transform().position().x - door.x) * side > 0) {
        Frames(1);
        ++frames;
    }
    Engine::Input::SimulateKeyUp(towards);
    ASSERT_LT(frames, MAX_ROLL_FRAMES) << colour << " never reached its exit from x " << door.x + side * RUN_UP;

    // Hand over, and give it time to settle.
    Engine::Input::SimulateKeyPress(Engine::Key::Tab);
    Frames(180);
    EXPECT_NE(controller->controlCharacter.Get(), ball) << "control went to the other ball";
    // Inside: its centre over the doorway (the exit's trigger).
    auto* doorway = exit->GetComponent<Engine::BoxCollider2D>();
    ASSERT_NE(doorway, nullptr);
    const float offset = ball->transform().position().x - door.x;
    EXPECT_LT(std::fabs(offset), doorway->size().x * 0.5f) << colour << " rolled " << offset << " past the middle of its exit";
    EXPECT_TRUE(colour == "Red" ? controller->isRedGateOpen() : controller->isBlueGateOpen())
        << colour << "'s exit closed again";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int level : TestSupport::LevelNumbers()) {
        cases.push_back({level, "Red"});
        cases.push_back({level, "Blue"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGatesTest, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.level) + info.param.colour;
});

}  // namespace
