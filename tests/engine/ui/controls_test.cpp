/*
 * Drives the UI controls with simulated fingers and a simulated mouse, and checks their values,
 * events and looks. A test builds controls on a canvas, runs a frame so that they start and have a
 * layout, and only then asks for screen positions to touch. Down, Move and Up are followed by a
 * frame before the result is read, while the result of Tap can be read at once. The last test
 * swaps the shared skin and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

class ControlsTest : public UITestSupport::UITest {
protected:
    // The group may be null. The listener is added after the group is joined and writes through
    // the raw log pointer, so the log must stay alive for as long as the toggle can change.
    // Entries read like "T1 on".
    Toggle& MakeToggle(const std::string& name, GameObject& parent, Vec2 pos, ToggleGroup* group,
                       std::vector<std::string>* log) {
        RectTransform& rt = MakeBox(name, parent, pos, {150, 100});
        auto* t = rt.gameObject().AddComponent<Toggle>();
        if (group) t->SetGroup(group);
        t->onValueChanged.AddListener([log, name](bool on) { log->push_back(name + (on ? " on" : " off")); });
        return *t;
    }
};

// ---- Toggles ----

struct GroupCase {
    // When false, the group switches the first tab on at its start, so such a case begins with T0
    // selected; when true, it begins with none.
    bool allowSwitchOff;
    std::vector<int> clicks;  // which tab (0..2) is tapped, in order
    std::vector<bool> finalState;
    std::vector<std::string> events;
};

class ToggleGroupTest : public ControlsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroupTest, TabsAreExclusive) {
    const GroupCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    auto* group = canvas.gameObject().AddComponent<ToggleGroup>();
    group->allowSwitchOff = c.allowSwitchOff;
    std::vector<std::string> log;
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        // Centres lie at -300, 0 and 300 with boxes 150 wide, so a tap on one tab cannot hit its
        // neighbour.
        tabs.push_back(&MakeToggle("T" + std::to_string(i), canvas.gameObject(), {-300.0f + 300.0f * i, 0}, group, &log));
    }
    Frames(1);  // the group starts: with switching off not allowed, the first tab comes on
    // Whatever the start of the group reported is dropped, so the expected events cover the taps
    // alone.
    log.clear();
    for (int i : c.clicks) Tap(0, Center(tabs[i]->rectTransform()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs[i]->isOn(), c.finalState[i]) << "tab " << i;
    EXPECT_EQ(log, c.events);
    int on = 0;
    for (Toggle* t : tabs) on += t->isOn() ? 1 : 0;
    // Holds for all cases whatever their table row says: a group may be empty, but must not have
    // two tabs on.
    EXPECT_LE(on, 1);
}

// The old tab reports off before the new one reports on, so tapping 2 and then 0 from T0 gives T0
// off, T2 on, T2 off, T0 on. A tap on the selected tab raises no event where switching off is not
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Groups, ToggleGroupTest,
    ::testing::Values(
        // Tapping another tab moves the selection; tapping the selected one keeps it.
        GroupCase{false, {1}, {false, true, false}, {"T0 off", "T1 on"}},
        GroupCase{false, {1, 1}, {false, true, false}, {"T0 off", "T1 on"}},
        GroupCase{false, {2, 0}, {true, false, false}, {"T0 off", "T2 on", "T2 off", "T0 on"}},
        // Allowed to be empty: nothing comes on by itself, and the selected tab switches off.
        GroupCase{true, {1, 1}, {false, false, false}, {"T1 on", "T1 off"}},
        GroupCase{true, {1, 2}, {false, false, true}, {"T1 on", "T1 off", "T2 on"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ControlsTest, ToggleWithoutGroupFlipsAndFadesItsGraphic) {
    Canvas& canvas = MakeCanvas();
    Toggle& sound = DefaultControls::CheckToggle(canvas.gameObject(), "Sound", true);
    std::vector<bool> changes;
    sound.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Graphic* check = sound.graphic.Get();
    ASSERT_TRUE(check);
    Frames(1);
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 1);
    Time::SetTimeScale(0);  // works in a paused level too
    Tap(0, Center(sound.rectTransform()));
    // Gives the check mark time to fade out. Game time stands still here, so the fade has to run
    // on real time or the alpha would stay at 1.
    Frames(10);
    EXPECT_FALSE(sound.isOn());
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 0);
    // Switches the toggle back on silently: the list of changes still holds just the one false
    // from the tap.
    sound.SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    sound.interactable = false;
    // The toggle ignores the tap while it is not interactable, so it keeps the value set from code
    // above.
    Tap(0, Center(sound.rectTransform()));
    EXPECT_TRUE(sound.isOn());
}

// ---- Slider ----

class SliderTest : public ControlsTest {
protected:
    Slider& Make(Vec2 size = {600, 60}) {
        Canvas& canvas = MakeCanvas();
        Slider& s = DefaultControls::HorizontalSlider(canvas.gameObject(), size, 0);
        // The track's screen rect, from which the touch points are worked out, is only read after
        // this frame has laid out the new slider.
        Frames(1);
        return s;
    }
    // A point on the track at fraction t (the track is inset by half the height at each end).
    Vec2 Along(Slider& s, float t) {
        // The handle's parent is the area the handle travels in, so its rect gives the range that
        // the value maps to. A t beyond 0..1 gives a point past the end of the track.
        RectTransform* handle = s.handleRect.Get();
        Rect track = handle->parentRectTransform()->ScreenRect();
        return {track.x + track.width * t, track.y + track.height * 0.5f};
    }
};

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollows) {
    Slider& s = Make();
    std::vector<float> values;
    s.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Down(0, Along(s, 0.25f));
    Frames(1);
    EXPECT_NEAR(s.value(), 0.25f, 1e-3f);
    Move(0, Along(s, 0.75f));
    Frames(1);
    EXPECT_NEAR(s.value(), 0.75f, 1e-3f);
    Move(0, Along(s, 1.4f));  // past the end
    Frames(1);
    Up(0, Along(s, 1.4f));
    Frames(1);
    EXPECT_FLOAT_EQ(s.value(), 1);
    // Three changes were reported: 0.25, 0.75 and the clamped 1. Letting go in the same place adds
    // no fourth.
    EXPECT_EQ(values.size(), 3u);
    // The fill reaches the value and the handle sits on it.
    EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(s.handleRect->anchorMin.x, 1);
}

TEST_F(SliderTest, GrabbingTheKnobDoesNotJump) {
    Slider& s = Make();
    s.SetValue(0.5f);
    Frames(1);
    // The press lands off centre but still on the knob, so the slider has to remember that gap;
    // without it the value would shift as soon as the finger went down.
    Vec2 knob = Center(*s.handleRect.Get()) + Vec2{15, 0};  // a little right of its centre
    Down(0, knob);
    Frames(1);
    EXPECT_NEAR(s.value(), 0.5f, 1e-3f);
    Rect track = s.handleRect->parentRectTransform()->ScreenRect();
    // The finger moves by a fifth of the track, so the value goes from 0.5 to 0.7, with the 15
    // pixel gap kept.
    Move(0, knob + Vec2{track.width * 0.2f, 0});
    Frames(1);
    EXPECT_NEAR(s.value(), 0.7f, 1e-3f);
}

TEST_F(SliderTest, RangesWholeNumbersAndDirections) {
    Slider& s = Make();
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    Down(0, Along(s, 0.33f));
    Frames(1);
    // A third of the way along a range of 0 to 10 is 3.3, which whole numbers round to 3.
    EXPECT_FLOAT_EQ(s.value(), 3);
    Up(0, Along(s, 0.33f));
    Frames(1);
    // Changed only after the finger is up, so no drag is under way while the axis flips.
    s.direction = SliderDirection::RightToLeft;
    Tap(0, Along(s, 0.2f));
    // From the right, a point at 0.2 of the track is 0.8 of the way, hence 8. The fill now grows
    // from the right, so its left anchor sits at 1 - 0.8 = 0.2.
    EXPECT_FLOAT_EQ(s.value(), 8);
    EXPECT_FLOAT_EQ(s.fillRect->anchorMin.x, 0.2f);
    // Values set from code are clamped to the range just like dragged ones.
    s.SetValue(42);
    EXPECT_FLOAT_EQ(s.value(), 10);
    s.interactable = false;
    Tap(0, Along(s, 0.9f));
    EXPECT_FLOAT_EQ(s.value(), 10);
}

// ---- Stick ----

struct StickCase {
    Vec2 offset;
    float range;
    Vec2 expected;
};

// StickVector is static and depends on nothing but its arguments, so these cases need neither a
// canvas nor frames.
class StickVectorTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickVectorTest, OffsetsAreClampedToTheRangeAndNormalised) {
    const StickCase& c = GetParam();
    Vec2 v = OnScreenStick::StickVector(c.offset, c.range);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    // The limit applies to the length of the vector, not to each axis, which leaves diagonals no
    // longer than straight pushes. The small margin allows for rounding.
    EXPECT_LE(v.Length(), 1.0f + 1e-5f);
}

// An offset of (300, 400) is 500 long, so it is cut to the range and keeps its direction: (0.6,
// 0.8). (30, 40) lies within the range and is just divided by 100. A range of 0 has to give a
// centred stick instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Offsets, StickVectorTest,
                         ::testing::Values(StickCase{{50, 0}, 100, {0.5f, 0}}, StickCase{{0, -100}, 100, {0, -1}},
                                           StickCase{{300, 400}, 100, {0.6f, 0.8f}},
                                           StickCase{{30, 40}, 100, {0.3f, 0.4f}}, StickCase{{5, 5}, 0, {0, 0}}));

TEST_F(ControlsTest, StickFollowsItsFingerAndReportsPressDragRelease) {
    Canvas& canvas = MakeCanvas();
    OnScreenStick& stick = DefaultControls::Stick(canvas.gameObject(), 300);
    stick.rectTransform().anchoredPosition = {-600, -250};
    stick.movementRange = 100;
    std::vector<std::string> log;
    std::vector<Vec2> drags;
    stick.onPress.AddListener([&] { log.push_back("press"); });
    stick.onRelease.AddListener([&] { log.push_back("release"); });
    stick.onDrag.AddListener([&](Vec2 v) { drags.push_back(v); });
    Frames(1);
    Vec2 c = Center(stick.rectTransform());
    Down(0, c + Vec2{10, 0});  // relative: measured from where the finger lands
    Frames(1);
    EXPECT_EQ(stick.value(), (Vec2{0, 0}));
    // Measured from the landing point, not the centre: 60 - 10 = 50 pixels of a range of 100 give
    // 0.5.
    Move(0, c + Vec2{60, 0});
    Frames(1);
    EXPECT_NEAR(stick.value().x, 0.5f, 1e-4f);
    Move(0, c + Vec2{10, -400});  // straight up, far past the range
    Frames(1);
    EXPECT_NEAR(stick.value().x, 0, 1e-4f);
    // Upwards on the screen is negative y, but the stick reports it as +1, and the knob's anchored
    // position uses the same upward sense.
    EXPECT_NEAR(stick.value().y, 1, 1e-4f);
    EXPECT_NEAR(stick.handle->anchoredPosition.y, 100, 1e-3f);  // the knob stops at the rim

    // A second finger on the stick changes nothing.
    Down(1, c);
    // The stick belongs to the finger that pressed it first. Finger 1 may come and go without
    // taking over the pointer id or releasing the stick.
    Frames(1);
    EXPECT_EQ(stick.pointerId(), 0);
    Up(1, c);
    Frames(1);
    EXPECT_TRUE(stick.isHeld());

    Up(0, c + Vec2{10, -400});
    Frames(1);
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(stick.value(), (Vec2{0, 0}));
    EXPECT_EQ(stick.handle->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    // The two moves and the release make three reports; neither the press nor the second finger
    // adds one.
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags.back(), (Vec2{0, 0}));  // the release reports the stick centred
}

TEST_F(ControlsTest, ExactStickMeasuresFromItsCentre) {
    Canvas& canvas = MakeCanvas();
    OnScreenStick& stick = DefaultControls::Stick(canvas.gameObject(), 300);
    stick.mode = StickMode::Exact;
    stick.movementRange = 100;
    Frames(1);
    // In this mode the press alone already counts: 50 pixels left of the centre in a range of 100
    // give -0.5 before any move.
    Down(0, Center(stick.rectTransform()) + Vec2{-50, 0});
    Frames(1);
    EXPECT_NEAR(stick.value().x, -0.5f, 1e-4f);
    stick.gameObject().SetActive(false);  // hidden while held: released
    // No frame is run in between, so hiding the stick must release it and centre it at once, or it
    // would go on steering with no finger on it.
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(stick.value(), (Vec2{0, 0}));
}

// ---- Buttons ----

TEST_F(ControlsTest, ButtonTintFollowsHoverPressAndInteractable) {
    Canvas& canvas = MakeCanvas();
    Button& b = DefaultControls::TextButton(canvas.gameObject(), "PLAY");
    Graphic* face = b.TargetGraphic();
    ASSERT_TRUE(face);
    Frames(1);
    auto settle = [&] { Frames(10); };  // tints fade over 0.1 s
    // Hover needs the mouse, because a finger has no position before it touches.
    Input::SimulateMouseMove(Center(b.rectTransform()));
    settle();
    EXPECT_EQ(b.currentState(), SelectionState::Highlighted);
    EXPECT_EQ(face->tint(), b.colors.highlightedColor);
    Input::SimulateMouseButtonDown(MouseButton::Left, Center(b.rectTransform()));
    settle();
    EXPECT_EQ(b.currentState(), SelectionState::Pressed);
    EXPECT_EQ(face->tint(), b.colors.pressedColor);
    Input::SimulateMouseButtonUp(MouseButton::Left, Center(b.rectTransform()));
    // The pointer has to leave the button after the release; otherwise it would settle on the
    // highlighted tint instead of the normal one.
    Input::SimulateMouseMove({5, 5});
    settle();
    EXPECT_EQ(face->tint(), b.colors.normalColor);

    // A CanvasGroup that is not interactable shows its controls disabled.
    auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
    // The button's own flag stays as it was; the disabled state comes from the group on its
    // parent.
    group->interactable = false;
    settle();
    EXPECT_EQ(b.currentState(), SelectionState::Disabled);
    EXPECT_EQ(face->tint(), b.colors.disabledColor);
    EXPECT_EQ(face->color, DefaultControls::Colors::GREEN);  // the element's own colour is untouched
}

TEST_F(ControlsTest, ButtonPressRaisesClickOnlyWhenInteractable) {
    Canvas& canvas = MakeCanvas();
    Button& b = DefaultControls::TextButton(canvas.gameObject(), "GO");
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // Of the three attempts only this first one counts. Once the button is not interactable, both
    // a direct call to Press and a real tap have to be refused.
    b.Press();
    b.interactable = false;
    b.Press();
    Tap(0, Center(b.rectTransform()));
    EXPECT_EQ(clicks, 1);
}

// ---- Scroll view ----

TEST_F(ControlsTest, ClampedScrollStopsAtTheContentEdges) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeBox("View", canvas.gameObject(), {0, 0}, {400, 400});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollMovementType::Clamped;
    // Without inertia the content stays where the finger left it, so the position can be compared
    // exactly after the release.
    scroll->inertia = false;
    RectTransform& content = RectTransform::Create("Content", &view.gameObject());
    // Anchored and pivoted at the view's top edge, so an anchored y of 0 shows the top of the
    // content and larger values move it up.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 1000};
    scroll->content = content.SelfRef<RectTransform>();
    Frames(1);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // showing the top
    Vec2 c = Center(view);
    Down(0, c);
    Frames(1);
    Move(0, c + Vec2{0, -2000});
    Frames(1);
    Up(0, c + Vec2{0, -2000});
    Frames(1);
    // Content of 1000 in a view of 400 leaves 600 to scroll, so a drag of 2000 stops there.
    // Normalised y runs the other way, 1 at the top and 0 at the bottom, and 0.5 gives 300.
    EXPECT_NEAR(content.anchoredPosition.y, 600, 1e-3f);  // the bottom edge reached the view's
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content.anchoredPosition.y, 300, 1e-3f);
}

TEST_F(ControlsTest, ElasticScrollSpringsBackAfterOverPulling) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeBox("View", canvas.gameObject(), {0, 0}, {400, 400});
    // The movement type is left at its default, which is the one that lets content be pulled past
    // its edge and springs it back.
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& content = RectTransform::Create("Content", &view.gameObject());
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 1000};
    scroll->content = content.SelfRef<RectTransform>();
    Frames(1);
    Vec2 c = Center(view);
    Down(0, c);
    Frames(1);
    Move(0, c + Vec2{0, 300});  // pulling the top down past its edge
    Frames(1);
    float pulled = content.anchoredPosition.y;
    // Pulled down past the top edge, the content goes below 0, but resistance keeps it short of
    // the full 300 that the finger moved.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);  // follows less than the finger
    Up(0, c + Vec2{0, 300});
    // The spring works over several frames and closes in on the edge, so the check comes well
    // after the release and accepts a small remainder.
    Frames(60);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 0.5f);
}

}  // namespace

// ---- The skin ----

namespace {

// The default skin draws with the engine's own sprites; a skin that is set is used by every control made after.
TEST_F(ControlsTest, ControlsDrawWithTheSkinsSprites) {
    // The skin is shared by all controls made in the process, so the test keeps the current one
    // and sets it again at the end; otherwise later tests would draw with the sprites chosen here.
    const DefaultControls::Skin before = DefaultControls::CurrentSkin();
    DefaultControls::SetSkin({});
    Canvas& canvas = MakeCanvas();
    // Makes new controls on each call, because a control takes its sprite from the skin when it is
    // created and older ones do not show a later change.
    auto sprites = [&] {
        return std::vector<std::string>{
            DefaultControls::Panel(canvas.gameObject(), {400, 300}).sprite,
            DefaultControls::Ribbon(canvas.gameObject(), "TITLE", {400, 100}).sprite,
            DefaultControls::TextButton(canvas.gameObject(), "OK").gameObject().GetComponent<Image>()->sprite,
            DefaultControls::IconButton(canvas.gameObject(), "circle").gameObject().GetComponent<Image>()->sprite};
    };
    const std::vector<std::string> plain = sprites();
    EXPECT_EQ(plain, (std::vector<std::string>{"ui_panel", "ui_banner", "ui_button", "ui_button_round"}));
    for (const auto& name : plain) {
        const Sprite* s = Sprites::Get(name);
        ASSERT_NE(s, nullptr) << name;
        bool drawn = false;
        // One pixel with some alpha is enough: it tells a sprite that was really drawn from a
        // texture that is merely there but empty.
        for (Pixel p : s->texture().Full().pixels) drawn = drawn || PixelA(p) > 0;
        EXPECT_TRUE(drawn) << name;
    }
    // The order is panel, ribbon, text button and icon button, the same as in the list above, so
    // the names can be compared one to one.
    DefaultControls::SetSkin({"square", "rounded_rect", "square", "circle"});
    EXPECT_EQ(sprites(), (std::vector<std::string>{"square", "rounded_rect", "square", "circle"}));
    DefaultControls::SetSkin(before);
}

}  // namespace
