// Menus by keyboard and gamepad: the focus starts on the screen's main button, the arrows and the d-pad move
// it to the nearest control that way, Return / Space / A press it, Left and Right step a slider, a popup's
// backdrop keeps what is below out of reach, and a key pressed in the frame a popup appears does not press
// the popup's button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_test_support.h"

namespace AppTest {
namespace {

using Engine::Button;
using Engine::FocusNavigator;
using Engine::GamepadButton;
using Engine::Input;
using Engine::Key;

class FocusNavigatorTest : public UITestSupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        FocusNavigator::Install();
        canvas = &MakeCanvas();
    }
    void TearDown() override {
        FocusNavigator::Uninstall();
        UITest::TearDown();
    }
    Button& MakeButton(const std::string& name, Engine::GameObject& parent, Engine::Vec2 at, Engine::Vec2 size) {
        auto& rect = MakeBox(name, parent, at, size);
        auto* button = rect.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this, name] { pressed += name + " "; });
        return *button;
    }
    void Press(Key key) {
        Input::SimulateKeyPress(key);
        Frames(2);
    }
    std::string FocusedName() const {
        auto* f = FocusNavigator::Focused();
        return f ? f->gameObject().name : "";
    }

    Engine::Canvas* canvas = nullptr;
    std::string pressed;
};

TEST_F(FocusNavigatorTest, TheMainButtonHasTheFocusAndTheArrowsMoveItToTheNearestThatWay) {
    Engine::GameObject& root = canvas->gameObject();
    MakeButton("Left", root, {-500, 0}, {200, 100});
    MakeButton("Start", root, {0, 0}, {400, 160});  // the largest: the screen's main action
    MakeButton("Right", root, {500, 0}, {200, 100});
    MakeButton("Far Right Up", root, {800, 400}, {200, 100});
    MakeButton("Above", root, {0, 400}, {200, 100});
    Frames(1);
    EXPECT_EQ(FocusedName(), "Start");

    struct Step {
        const char* what;
        std::function<void()> press;
        const char* focused;
    };
    const Step steps[] = {
        {"Right", [&] { Press(Key::Right); }, "Right"},
        {"Right again: up and to the right is more aside than ahead", [&] { Press(Key::Right); }, "Far Right Up"},
        {"d-pad left", [&] {
             Input::SimulateGamepadButtonDown(GamepadButton::DPadLeft);
             Frames(1);
             Input::SimulateGamepadButtonUp(GamepadButton::DPadLeft);
             Frames(1);
         }, "Above"},
        {"Down", [&] { Press(Key::Down); }, "Start"},
        {"Left", [&] { Press(Key::Left); }, "Left"},
        {"Left at the edge stays", [&] { Press(Key::Left); }, "Left"},
    };
    for (const Step& step : steps) {
        step.press();
        EXPECT_EQ(FocusedName(), step.focused) << step.what;
    }
    EXPECT_EQ(pressed, "");
    Press(Key::Return);
    Press(Key::Space);
    Input::SimulateGamepadButtonDown(GamepadButton::A);
    Frames(1);
    EXPECT_EQ(pressed, "Left Left Left ");
}

TEST_F(FocusNavigatorTest, APopupTakesTheFocusAndAKeyOfItsFirstFrameDoesNotPressIt) {
    Engine::GameObject& root = canvas->gameObject();
    MakeButton("Start", root, {0, 0}, {400, 160});
    Frames(1);
    ASSERT_EQ(FocusedName(), "Start");

    // The popup: a backdrop over the whole screen and its own buttons, on a canvas drawn above.
    Engine::Canvas& popup = MakeCanvas("Popup", 10);
    auto& backdrop = MakeBox("Backdrop", popup.gameObject(), {0, 0}, {1920, 1080});
    MakeButton("Continue", backdrop.gameObject(), {0, -100}, {500, 150});
    MakeButton("Close", backdrop.gameObject(), {400, 300}, {100, 100});
    Input::SimulateKeyPress(Key::Return);  // pressed as the popup appears
    Frames(2);
    EXPECT_EQ(FocusedName(), "Continue");
    EXPECT_EQ(pressed, "");

    // Start is under the backdrop: no arrow reaches it.
    Press(Key::Down);
    Press(Key::Left);
    EXPECT_NE(FocusedName(), "Start");
    Press(Key::Up);
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "Close");
    Press(Key::Return);
    EXPECT_EQ(pressed, "Close ");

    // The popup gone, the focus goes back to what is left.
    popup.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(FocusedName(), "Start");
}

TEST_F(FocusNavigatorTest, LeftAndRightStepAFocusedSliderAndNothingMovesWhileTheNavigatorIsOff) {
    auto& track = MakeBox("Volume", canvas->gameObject(), {0, 0}, {600, 60});
    auto* slider = track.gameObject().AddComponent<Engine::Slider>();
    slider->SetValue(0.5f);
    Frames(1);
    ASSERT_EQ(FocusedName(), "Volume");
    Press(Key::Left);
    EXPECT_NEAR(slider->value(), 0.5f - FocusNavigator::SLIDER_STEP, 1e-5f);
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_NEAR(slider->value(), 0.5f + FocusNavigator::SLIDER_STEP, 1e-5f);

    bool active = false;
    FocusNavigator::SetActiveWhen([&] { return active; });  // a level: its keys play it
    Press(Key::Left);
    EXPECT_NEAR(slider->value(), 0.5f + FocusNavigator::SLIDER_STEP, 1e-5f);
    EXPECT_EQ(FocusNavigator::Focused(), nullptr);
    FocusNavigator::SetActiveWhen({});
}

}  // namespace
}  // namespace AppTest
