// Keyboard and gamepad play of a level, and the controlled ball the script steps steer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/level_play/ball_world.h"
#include "game/level_play/level_keyboard.h"
#include "game/script/game_script_steps.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/lose_popup.h"
#include "game/ui/magnetic_controller.h"

namespace BallTest {
namespace {

using Engine::GamepadButton;
using Engine::Input;
using Engine::Key;

// Two balls stand on wide ground with blue under control, and the controller and LevelKeyboard
// share one level object. Tests feed simulated input into the static Input, advance the world with
// Frames, then read the outcome from the controller or from a ball's movement.
class KeyboardTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Input::Install(false);
        // Input is static, so a key or button still held by one test would carry into the next; it
        // is reset here and again in TearDown.
        Input::ResetForTests();
        // A slab 1 high centred at y = -0.5 has its top at y = 0, so balls centred at BALL_RADIUS
        // start out resting on it.
        MakeGround({0, -0.5f}, {200, 1});
        red = MakeBall("Red", {-3, BALL_RADIUS});
        blue = MakeBall("Blue", {3, BALL_RADIUS});
        GameObject* level = GameObject::Create("Level");
        controller = level->AddComponent<GamePlayController>();
        controller->red = red.controller->SelfRef<CharacterController>();
        controller->blue = blue.controller->SelfRef<CharacterController>();
        // The tests count on blue starting in control: several read blue.movement directly, and
        // one switch must lead to red.
        controller->controlCharacter = controller->blue;
        level->AddComponent<LevelKeyboard>();
        Frames(2);
    }
    void TearDown() override {
        Input::ResetForTests();
        // This callback is static too and would outlive the objects of the test, so it is emptied
        // before the world goes.
        UIController::MagneticController::magnetCallback = {};
        BallWorld::TearDown();
    }

    // The level's popup registry with a lose popup, standing for any open popup.
    UIController::GamePlayPopupController* MakePopups() {
        Engine::RectTransform& root = Engine::RectTransform::Create("Popups", nullptr);
        auto* popups = root.gameObject().AddComponent<UIController::GamePlayPopupController>();
        GameObject& loseObject = Engine::RectTransform::Create("LosePopup", &root.gameObject()).gameObject();
        auto* lose = loseObject.AddComponent<UIController::Popup::LosePopup>();
        loseObject.SetActive(false);
        popups->losePopup = lose->SelfRef<UIController::Popup::LosePopup>();
        return popups;
    }

    // Waits at most 300 frames, so a ball that never lands gives false instead of hanging the
    // test.
    bool RunUntilGrounded() {
        for (int i = 0; i < 300 && controller->controlCharacter->IsJumping(); ++i) Frames(1);
        return !controller->controlCharacter->IsJumping();
    }

    Ball red, blue;
    GamePlayController* controller = nullptr;
};

TEST_F(KeyboardTest, DirectionKeysAndThePadRollTheControlledBallWhileHeld) {
    struct Case {
        const char* name;
        // One function both presses and releases, which lets the loop treat keys, pad buttons and
        // the stick alike.
        std::function<void(bool down)> press;
        MoveDirection direction;
    };
    auto key = [](Key k) { return [k](bool down) { down ? Input::SimulateKeyDown(k) : Input::SimulateKeyUp(k); }; };
    auto pad = [](GamepadButton b) {
        return [b](bool down) { down ? Input::SimulateGamepadButtonDown(b) : Input::SimulateGamepadButtonUp(b); };
    };
    // A stick has no release event; letting go is the axis returning to 0.
    auto stick = [](float x) { return [x](bool down) { Input::SimulateGamepadAxis(Engine::GamepadAxis::LeftX, down ? x : 0); }; };
    for (const Case& c : {Case{"Left", key(Key::Left), MoveDirection::Left}, Case{"A", key(Key::A), MoveDirection::Left},
                          Case{"Right", key(Key::Right), MoveDirection::Right},
                          Case{"D", key(Key::D), MoveDirection::Right},
                          Case{"DPadLeft", pad(GamepadButton::DPadLeft), MoveDirection::Left},
                          Case{"stick right", stick(0.9f), MoveDirection::Right}}) {
        c.press(true);
        Frames(2);
        EXPECT_EQ(blue.movement->moveDirection, c.direction) << c.name;
        c.press(false);
        Frames(2);
        EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None) << c.name;
    }
}

TEST_F(KeyboardTest, JumpKeysLiftTheBallAndSwitchKeysHandOverControl) {
    for (Key k : {Key::Space, Key::W, Key::Up}) {
        Input::SimulateKeyPress(k);
        Frames(5);
        EXPECT_TRUE(controller->controlCharacter->IsJumping()) << Engine::KeyName(k);
        // The ball must land before the next key, or the earlier jump would satisfy that key's
        // check.
        ASSERT_TRUE(RunUntilGrounded());
    }
    CharacterController* before = controller->controlCharacter.Get();
    for (Key k : {Key::Tab, Key::LeftShift, Key::RightShift}) {
        Input::SimulateKeyPress(k);
        Frames(30);  // past the switch button's turn
        EXPECT_NE(controller->controlCharacter.Get(), before) << Engine::KeyName(k);
        // Each key is compared with the ball the previous one left in control, so control goes
        // blue, red, blue, red, and the pad's X then hands it back to blue.
        before = controller->controlCharacter.Get();
    }
    Input::SimulateGamepadButtonDown(GamepadButton::X);
    Frames(30);
    EXPECT_NE(controller->controlCharacter.Get(), before);
}

TEST_F(KeyboardTest, AHeldDirectionRollsAgainWhenPlayGoesOn) {
    // Pressed once and never released, so the roll after the cinematic has to come from the held
    // key, not from a new press.
    Input::SimulateKeyDown(Key::Right);
    Frames(2);
    controller->PauseForCinematic(true);
    Frames(2);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);
    controller->PauseForCinematic(false);
    Frames(2);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::Right);
}

TEST_F(KeyboardTest, EscapePausesOnlyWhileNoPopupIsOpen) {
    Input::SimulateKeyPress(Key::Escape);
    Frames(3);
    EXPECT_EQ(controller->gameState(), GameState::Pause);

    // Ends the pause from the first half, so a Pause seen later could only come from the second
    // Escape.
    controller->Resume();
    MakePopups()->ShowLosePopup();
    controller->SetGameState(GameState::End);
    Input::SimulateKeyPress(Key::Escape);  // closes the popup instead
    Frames(3);
    EXPECT_EQ(controller->gameState(), GameState::End);
}

TEST_F(KeyboardTest, ScriptsSteerTheBallUnderControl) {
    std::string problem;
    EXPECT_EQ(GamePlay::GameScriptSteps::ControlledBall(problem), blue.object);
    // No frame runs between the switch and the next lookup, so the script step must follow the
    // change of control at once.
    controller->SwitchCharacter();
    EXPECT_EQ(GamePlay::GameScriptSteps::ControlledBall(problem), red.object);
}

}  // namespace
}  // namespace BallTest
