// The layout pass is skipped while nothing it reads has changed; these cases change one input each after a
// frame and check that the element's Transform, hit testing and its drawn rectangle all follow (a skipped
// pass that should have run leaves a button taking taps, or drawn, at its old place), and that idle frames
// run no pass while a change runs exactly one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_record.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

// A 960x540 screen (half the reference): a grey 800x400 panel in the middle with a red 200x100 button
// pinned by its top-right corner 20 units inside the panel's top-right corner, and a second panel on the
// left (300x400, pinned to the screen's left edge 100 units in). In pixels the button's corner is at
// (670, 180) and its centre at (620, 205).
struct Scene {
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* button = nullptr;
    RectTransform* otherPanel = nullptr;
};

const Vec2 OLD_CENTRE{620, 205};
const Color PANEL{0.5f, 0.5f, 0.5f, 1};
const Color BUTTON{1, 0, 0, 1};

struct StaleCase {
    std::string name;
    std::function<void(Scene&, std::function<void(int, int)> useScreen, std::function<void()> frame)> change;
    Vec2 corner;  // the button's pivot (its top-right corner unless the case moves the pivot), pixels
    Vec2 centre;  // pixels
};

std::string CaseName(const ::testing::TestParamInfo<StaleCase>& info) { return info.param.name; }

const StaleCase STALE_CASES[] = {
    {"AnchorsMoved", [](Scene& s, auto, auto) { s.button->SetAnchors({0.5f, 1}, {0.5f, 1}); }, {470, 180}, {420, 205}},
    {"AnchoredPositionChanged", [](Scene& s, auto, auto) { s.button->anchoredPosition = {-300, -200}; },
     {530, 270}, {480, 295}},
    {"PivotChanged", [](Scene& s, auto, auto) { s.button->pivot = {0, 0}; }, {670, 180}, {720, 155}},
    {"ParentResized", [](Scene& s, auto, auto) { s.panel->sizeDelta = {1200, 600}; }, {770, 130}, {720, 155}},
    {"ParentChanged", [](Scene& s, auto, auto) { s.button->gameObject().SetParent(&s.otherPanel->gameObject(), false); },
     {190, 180}, {140, 205}},
    // In the panel pinned to the screen's left edge, whose place in canvas units moves with the canvas size.
    {"ScreenWidened",
     [](Scene& s, auto useScreen, auto frame) {
         s.button->gameObject().SetParent(&s.otherPanel->gameObject(), false);
         frame();
         useScreen(1200, 540);
     },
     {190, 180}, {140, 205}},
    {"CanvasScalingChanged",
     [](Scene& s, auto, auto frame) {
         s.button->gameObject().SetParent(&s.otherPanel->gameObject(), false);
         frame();
         s.canvas->referenceResolution = {960, 540};
     },
     {380, 90}, {280, 140}},
    {"TransformMovedByCode",
     [](Scene& s, auto, auto) {
         Vec3 p = s.button->transform().localPosition();
         s.button->transform().SetLocalPosition({p.x - 280, p.y - 180, p.z});
     },
     {530, 270}, {480, 295}},
    {"ChangedWhileHiddenThenShown",
     [](Scene& s, auto, auto frame) {
         s.panel->gameObject().SetActive(false);
         frame();
         s.button->anchoredPosition = {-300, -200};
         frame();
         s.panel->gameObject().SetActive(true);
     },
     {530, 270}, {480, 295}},
    {"CanvasSwitchedOffChangedAndOn",
     [](Scene& s, auto, auto frame) {
         GameObject::Create("Another canvas")->AddComponent<Canvas>();  // passes go on meanwhile
         frame();
         s.canvas->SetEnabled(false);
         frame();
         s.button->anchoredPosition = {-300, -200};
         frame();
         s.canvas->SetEnabled(true);
     },
     {530, 270}, {480, 295}},
    {"ParentGainedItsRectTransformLate",
     [](Scene& s, auto, auto) {
         // A plain holder between canvas and button: the button is laid out in an empty rectangle at the
         // holder's origin until the holder gets a rectangle of its own.
         GameObject* holder = GameObject::Create("Holder", &s.canvas->gameObject());
         s.button->gameObject().SetParent(holder, false);
         RectTransform* hr = holder->AddComponent<RectTransform>();
         hr->Stretch();
     },
     {950, 10}, {900, 35}},
};

// Where the pass put the button's pivot, read from its Transform alone (no layout on demand).
Vec2 CornerFromTransform(const Scene& s) {
    return s.canvas->CanvasToScreenPoint(s.button->transform().position().xy());
}

RectTransform& Box(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, Color color) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    rt.gameObject().AddComponent<Image>()->color = color;
    return rt;
}

Scene BuildScene() {
    Scene s;
    s.canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    s.panel = &Box("Panel", s.canvas->gameObject(), {0, 0}, {800, 400}, PANEL);
    s.button = &Box("Button", s.panel->gameObject(), {-20, -20}, {200, 100}, BUTTON);
    s.button->SetAnchors({1, 1}, {1, 1});
    s.button->pivot = {1, 1};
    s.otherPanel = &Box("Other", s.canvas->gameObject(), {100, 0}, {300, 400}, PANEL);
    s.otherPanel->SetAnchors({0, 0.5f}, {0, 0.5f});
    s.otherPanel->pivot = {0, 0.5f};
    return s;
}

class StaleLayoutTest : public UITestSupport::UITest, public ::testing::WithParamInterface<StaleCase> {};

// Nothing is drawn here, so nothing but the frame's own pass moves the Transform.
TEST_P(StaleLayoutTest, TheTransformAndHitTestingFollowAfterAFrame) {
    const StaleCase& c = GetParam();
    UseScreen(960, 540);
    Scene s = BuildScene();
    Frames(2);
    Vec2 before = CornerFromTransform(s);
    EXPECT_NEAR(before.x, 670, 0.5f);
    EXPECT_NEAR(before.y, 180, 0.5f);

    c.change(s, [&](int w, int h) { UseScreen(w, h); }, [&] { Frames(1); });
    Frames(1);
    Vec2 corner = CornerFromTransform(s);  // before anything below lays out on demand
    EXPECT_NEAR(corner.x, c.corner.x, 0.5f);
    EXPECT_NEAR(corner.y, c.corner.y, 0.5f);
    EXPECT_EQ(EventSystem::Pick(c.centre), &s.button->gameObject());
    EXPECT_NE(EventSystem::Pick(OLD_CENTRE), &s.button->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleLayoutTest, ::testing::ValuesIn(STALE_CASES), CaseName);

class StaleLayoutDrawTest : public UITestSupport::UIRenderTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleLayoutDrawTest, TheDrawnRectangleFollowsAfterAFrame) {
    const StaleCase& c = GetParam();
    Scene s = BuildScene();
    Render();
    ASSERT_TRUE(Near(At(OLD_CENTRE), BUTTON)) << Describe(At(OLD_CENTRE));

    c.change(s, [&](int w, int h) { UseScreen(w, h, true); }, [&] { Frames(1); });
    Render();
    EXPECT_TRUE(Near(At(c.centre), BUTTON)) << "new centre " << Describe(At(c.centre));
    EXPECT_FALSE(Near(At(OLD_CENTRE), BUTTON)) << "old centre " << Describe(At(OLD_CENTRE));
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleLayoutDrawTest, ::testing::ValuesIn(STALE_CASES), CaseName);

class LayoutPassTest : public UITestSupport::UIRenderTest {};

// Input routing, focus navigation and every canvas drawing ask for the layout each frame; while nothing
// changes none of them runs a pass, and a change costs one pass in its frame.
TEST_F(LayoutPassTest, IdleFramesRunNoPassAndAChangeRunsOne) {
    FocusNavigator::Install();
    Canvas& canvas = MakeCanvas("Hud");
    RectTransform& coins = MakeBox("Coins", canvas.gameObject(), {-600, 400}, {300, 100});
    MakeBox("Icon", coins.gameObject(), {-100, 0}, {80, 80});
    Canvas& popup = MakeCanvas("Popup", 5);
    RectTransform& window = MakeBox("Window", popup.gameObject(), {0, 0}, {900, 600});
    Frames(2);

    const uint64_t settled = LayoutRecord::PassCount();
    Frames(5);
    EXPECT_EQ(LayoutRecord::PassCount(), settled) << "idle frames laid out";

    const std::function<void()> changes[] = {
        [&] { coins.anchoredPosition = {-500, 400}; },
        [&] { window.sizeDelta = {1000, 600}; },
        [&] { coins.transform().SetLocalPosition({1, 2, 0}); },
        [&] { window.gameObject().SetActive(false); },
        [&] { UseScreen(WIDTH * 2, HEIGHT, true); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        const uint64_t before = LayoutRecord::PassCount();
        changes[i]();
        Frames(1);
        EXPECT_EQ(LayoutRecord::PassCount(), before + 1);
        Frames(3);
        EXPECT_EQ(LayoutRecord::PassCount(), before + 1);
    }
    FocusNavigator::Uninstall();
}

}  // namespace
