// Press feedback of buttons, the toggle artwork cross-fade, and the ball figures of the UI screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/ui/ball_animation_in_skin_popup.h"
#include "game/ui/ball_animation_menu.h"
#include "game/ui/button_effect.h"
#include "game/ui/custom_button.h"
#include "game/ui/toggle_helper.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using UIController::BallAnimationInSkinPopup;
using UIController::BallAnimationMenu;
using UIController::ButtonEffect;
using UIController::CustomButton;
using UIController::SkeletonGraphicController;
using UIController::ToggleHelper;

// Drives buttons, a toggle and skeleton figures with simulated input and time, then reads back
// scales, colour alphas and animation tracks. The control tests place elements on one canvas with
// the time scale at 0, so an effect that ran on scaled time would never finish. Scales and alphas
// are read after a settling wait because the effects run over time. The figure tests build a
// skeleton object with one presenter on it, log each completed animation and look up what a track
// is playing.
class ControlsTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        canvas = &Engine::RectTransform::Create("Canvas", nullptr);
        canvas->gameObject().AddComponent<Engine::Canvas>();
        Engine::Time::SetTimeScale(0);  // everything here must work in a paused level
    }
    Engine::RectTransform& Element(const std::string& name, Engine::Vec2 at) {
        Engine::RectTransform& rt = Engine::RectTransform::Create(name, &canvas->gameObject());
        rt.anchoredPosition = at;
        rt.sizeDelta = {300, 120};
        rt.gameObject().AddComponent<Engine::Image>();
        return rt;
    }
    static float Scale(Engine::RectTransform& rt) { return rt.transform().localScale().x; }
    // Elements are placed by anchored position but the input calls take a screen point, so the
    // layout is applied before the centre is read.
    static Engine::Vec2 At(Engine::RectTransform& rt) {
        rt.ApplyLayout();
        return rt.ScreenCenter();
    }
    // Must stay outside the tested elements: moving the pointer here is how a test makes it leave.
    static constexpr Engine::Vec2 AWAY{20, 20};
    // The extra 0.05 s puts the reading past the end of the effect. The CustomButton and
    // ToggleHelper tests wait the same time, so their effects have to settle within it too.
    static constexpr float SETTLE = ButtonEffect::DURATION + 0.05f;

    Engine::RectTransform* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonEffectShrinksOnlyWhileUsableButAlwaysComesBack) {
    Engine::RectTransform& rt = Element("Play", {0, 0});
    auto* button = rt.gameObject().AddComponent<Engine::Button>();
    rt.gameObject().AddComponent<ButtonEffect>();

    Engine::Input::SimulatePointerDown(0, At(rt));
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(Scale(rt), ButtonEffect::PRESSED_SCALE);
    button->SetInteractable(false);  // switched off while held: the release still undoes the shrink
    Engine::Input::SimulatePointerUp(0, At(rt));
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(Scale(rt), 1);

    Engine::Input::SimulatePointerDown(0, At(rt));
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(Scale(rt), 1);  // not interactable: no feedback
    // Releasing before the button becomes usable again means the next shrink can come only from
    // the mouse move.
    Engine::Input::SimulatePointerUp(0, At(rt));
    Seconds(SETTLE);

    button->SetInteractable(true);
    // No press follows: the pointer resting on a usable button is enough to shrink it, and leaving
    // restores it.
    Engine::Input::SimulateMouseMove(At(rt));
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(Scale(rt), ButtonEffect::PRESSED_SCALE);
    Engine::Input::SimulateMouseMove(AWAY);
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(Scale(rt), 1);
}

TEST_F(ControlsTest, CustomButtonActsOnceAtThePressAndGrowsBackOnlyWhenThePointerLeaves) {
    Engine::RectTransform& rt = Element("Jump", {200, -100});
    Engine::RectTransform& art = Engine::RectTransform::Create("Art", &rt.gameObject());
    auto* custom = rt.gameObject().AddComponent<CustomButton>();
    // The target is a child rather than the button's own object, so the test can tell which of the
    // two gets scaled.
    custom->targetGraphic = art.SelfRef<Engine::RectTransform>();
    // One shared log checks both the order and the number of the calls.
    std::vector<std::string> events;
    custom->onClick.AddListener([&] { events.push_back("click"); });
    custom->onEnter.AddListener([&] { events.push_back("enter"); });
    custom->onExit.AddListener([&] { events.push_back("exit"); });

    Engine::Input::SimulateMouseMove(At(rt));
    // A frame between the move and the press lets enter be reported ahead of click.
    Frames(1);
    Engine::Input::SimulateMouseButtonDown(Engine::MouseButton::Left, At(rt));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click"}));  // at the press, before any release
    Seconds(1.0f);  // held
    Engine::Input::SimulateMouseButtonUp(Engine::MouseButton::Left, At(rt));
    Seconds(SETTLE);
    // A second of holding and the release add no further click and no exit.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(Scale(art), CustomButton::PRESSED_SCALE);  // no release handling
    EXPECT_FLOAT_EQ(Scale(rt), 1);                             // the target is what scales

    Engine::Input::SimulateMouseMove(AWAY);
    Seconds(SETTLE);
    EXPECT_EQ(events.back(), "exit");
    EXPECT_FLOAT_EQ(Scale(art), 1);
    EXPECT_FALSE(custom->isEnter());
}

TEST_F(ControlsTest, ToggleHelperCrossFadesTheArtworkInAPausedLevel) {
    Engine::RectTransform& rt = Element("Sound", {0, 200});
    auto* toggle = rt.gameObject().AddComponent<Engine::Toggle>();
    auto* on = Engine::RectTransform::Create("On", &rt.gameObject()).gameObject().AddComponent<Engine::Image>();
    auto* off = Engine::RectTransform::Create("Off", &rt.gameObject()).gameObject().AddComponent<Engine::Image>();
    // Set silently and before the helper exists, so the helper has to read the starting state from
    // the toggle itself.
    toggle->SetIsOnWithoutNotify(true);

    Engine::GameObject* holder = Engine::GameObject::Create("Helper", &rt.gameObject());
    holder->SetActive(false);
    auto* helper = holder->AddComponent<ToggleHelper>();
    helper->onGroup = on->SelfRef<Engine::Graphic>();
    helper->offGroup = off->SelfRef<Engine::Graphic>();
    helper->toggle = toggle->SelfRef<Engine::Toggle>();
    holder->SetActive(true);  // created with its fields set, as a scene load does
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(on->color.a, 1);
    EXPECT_FLOAT_EQ(off->color.a, 0);

    // Unlike the silent call above, this one notifies, which starts the fade that swaps the two
    // alphas.
    toggle->SetIsOn(false);
    Seconds(SETTLE);
    EXPECT_FLOAT_EQ(on->color.a, 0);
    EXPECT_FLOAT_EQ(off->color.a, 1);
}

// ---- Ball figures ----

class PresenterTest : public GameUITest {
protected:
    // Builds the object inactive so that T wakes with its skeleton data already loaded. The
    // listener is attached after activation and writes into this fixture. The skeleton pointer
    // refers to the latest figure, so a test should make just one.
    template <class T>
    T& MakeFigure() {
        Engine::RectTransform& root = Engine::RectTransform::Create("Canvas", nullptr);
        root.gameObject().AddComponent<Engine::Canvas>();
        Engine::RectTransform& rt = Engine::RectTransform::Create("Ball", &root.gameObject());
        rt.gameObject().SetActive(false);
        auto* figure = rt.gameObject().AddComponent<Engine::SkeletonGraphic>();
        figure->SetSkeletonData("skeleton/ball.json");
        T* presenter = rt.gameObject().AddComponent<T>();
        rt.gameObject().SetActive(true);
        skeleton = figure;
        // Logged as track and name, so a finished body_bounce on track 0 becomes "0:body_bounce".
        skeleton->AnimationState().complete.AddListener([this](Engine::TrackEntry& e) {
            completions.push_back(std::to_string(e.trackIndex()) + ":" + e.name());
        });
        return *presenter;
    }
    // An empty track gives an empty string, so a test can compare without checking for null.
    std::string Playing(int track) const {
        auto entry = skeleton->AnimationState().GetCurrent(track);
        return entry ? entry->name() : "";
    }

    Engine::SkeletonGraphic* skeleton = nullptr;
    std::vector<std::string> completions;
};

TEST_F(PresenterTest, PlayAnimReportsEveryLoopUntilTheEntryIsReplaced) {
    auto& figure = MakeFigure<SkeletonGraphicController>();
    int loops = 0;
    figure.PlayAnim("idle", 0, true, [&] { ++loops; });  // 1.2 s a loop
    // Loops end at 1.2 s and 2.4 s, so 2.5 s holds exactly two.
    Seconds(2.5f);
    EXPECT_EQ(loops, 2);
    figure.PlayAnim("jump", 0, false);
    // Idle would have finished its third loop at 3.6 s, well inside this wait, so an unchanged
    // count shows that its callback went away with it.
    Seconds(3.0f);
    EXPECT_EQ(loops, 2);

    figure.InitSkin("3_1");
    EXPECT_EQ(skeleton->skin().name, "3_1");
    EXPECT_EQ(Playing(0), "");  // a rebuild drops what was playing
}

TEST_F(PresenterTest, MenuBallPartsPlayEachDrawnAnimationDefaultLoopTimesStartingFromTheConfiguredCount) {
    auto& ball = MakeFigure<BallAnimationMenu>();
    ball.bodies = {"body_bounce", "body_squash"};
    ball.defaultLoop = 3;
    // Counting from 2 up to the default of 3 leaves one play for the first animation.
    ball.countLoopBody = 2;
    ball.PlayRandomState();
    Seconds(30.0f);  // some forty plays of 0.7-0.8 s

    // Runs of the same animation: a draw may repeat the last one, so a run is one or more draws long. The
    // first draw starts at count 2 and plays once; every later draw plays three times.
    std::vector<size_t> runs;
    // Groups equal neighbours: completions a, b, b, b, a, a, a give runs of 1, 3 and 3.
    for (size_t i = 0; i < completions.size(); ++i) {
        if (i == 0 || completions[i] != completions[i - 1]) runs.push_back(0);
        ++runs.back();
    }
    runs.pop_back();  // the last run may still be going
    ASSERT_GE(runs.size(), 2u);
    // If the second draw repeats the first, the run is 1 + 3 = 4 plays long, so the remainder is
    // tested and not the length.
    EXPECT_EQ(runs[0] % 3, 1u);
    // Two equal draws in a row make a run of 6, which still divides by three.
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i] % 3, 0u) << "run " << i;
    for (const std::string& c : completions) EXPECT_EQ(c.substr(0, 2), "0:");  // eyes and mouths are empty
}

TEST_F(PresenterTest, TheWinPoseTakesTheTracksOfTheIdleParts) {
    auto& ball = MakeFigure<BallAnimationMenu>();
    ball.bodies = {"body_bounce"};
    ball.eyes = {"eye_blink"};
    ball.mouths = {"mouth_smile"};
    ball.winAnims = {"win", "celebrate"};
    ball.PlayRandomState();
    EXPECT_EQ(Playing(1), "eye_blink");
    // Win animations go to tracks by their index, so two of them replace the body and the eyes.
    ball.PlayWin();
    // Long enough for the idle parts to finish and draw again, which must not happen on the tracks
    // the win pose has taken.
    Seconds(3.0f);
    EXPECT_EQ(Playing(0), "win");
    EXPECT_EQ(Playing(1), "celebrate");
    EXPECT_EQ(Playing(2), "mouth_smile");  // the mouth loop has no win animation to replace it
    EXPECT_TRUE(skeleton->AnimationState().GetCurrent(0)->loop);
}

TEST_F(PresenterTest, TheSkinPreviewJumpsOnceThenIdles) {
    auto& ball = MakeFigure<BallAnimationInSkinPopup>();
    ball.animJump = "jump";
    ball.animIdle = "idle";
    ball.Play();
    EXPECT_EQ(Playing(0), "jump");
    // The change to idle comes from the end of the jump, with no second call to Play.
    Seconds(0.6f);
    EXPECT_EQ(Playing(0), "idle");
    EXPECT_TRUE(skeleton->AnimationState().GetCurrent(0)->loop);
}

}  // namespace
}  // namespace UITest
