#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

void ExpectRect(Rect actual, Rect expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
    Vec2 canvasSize;
};

class CanvasScalingTest : public UITestSupport::UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScalingTest, ReferenceResolutionScalesToTheScreen) {
    const ScaleCase& c = GetParam();
    UseScreen(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    canvas.constantScaleFactor = 2;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas.canvasSize().x, c.canvasSize.x, 0.5f);
    EXPECT_NEAR(canvas.canvasSize().y, c.canvasSize.y, 0.5f);
    // The canvas always covers the screen exactly.
    ExpectRect(canvas.rectTransform().ScreenRect(), {0, 0, float(c.width), float(c.height)}, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalingTest,
    ::testing::Values(
        // The reference itself, a smaller desktop window and a 20:9 phone, keeping the height by default.
        ScaleCase{1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 1, 1, {1920, 1080}},
        ScaleCase{1280, 720, CanvasScaleMode::ScaleWithScreenSize, 1, 2.0f / 3.0f, {1920, 1080}},
        ScaleCase{2400, 1080, CanvasScaleMode::ScaleWithScreenSize, 1, 1, {2400, 1080}},
        // Keeping the width on the same phone shrinks the canvas height instead.
        ScaleCase{2400, 1080, CanvasScaleMode::ScaleWithScreenSize, 0, 1.25f, {1920, 864}},
        // A 4:3 tablet halfway between: blended in log space.
        ScaleCase{1024, 768, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.61603f, {1662.3f, 1246.7f}},
        ScaleCase{800, 600, CanvasScaleMode::ConstantPixelSize, 1, 2, {400, 300}},
        // Expand keeps the whole reference on screen: the width at 4:3 and square, the height at 21:9.
        ScaleCase{1024, 768, CanvasScaleMode::Expand, 1, 1024.0f / 1920.0f, {1920, 1440}},
        ScaleCase{900, 900, CanvasScaleMode::Expand, 1, 900.0f / 1920.0f, {1920, 1920}},
        ScaleCase{1680, 720, CanvasScaleMode::Expand, 1, 720.0f / 1080.0f, {2520, 1080}},
        ScaleCase{1280, 720, CanvasScaleMode::Expand, 1, 2.0f / 3.0f, {1920, 1080}}));

struct LayoutCase {
    int width, height;
    Rect cornerButton;  // pixels
    Rect bottomBar;     // pixels
    Rect nested;        // pixels
};

class AnchorLayoutTest : public UITestSupport::UITest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayoutTest, AnchorsAndPivotsPlaceElementsOnAnyScreen) {
    const LayoutCase& c = GetParam();
    UseScreen(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    GameObject& root = canvas.gameObject();

    // Pinned to the top-right corner by its own top-right corner, 40 in and 30 down.
    RectTransform& corner = RectTransform::Create("Pause", &root);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.pivot = {1, 1};
    corner.anchoredPosition = {-40, -30};
    corner.sizeDelta = {200, 100};

    // Stretched along the bottom edge, 50 short of each side, 120 high.
    RectTransform& bar = RectTransform::Create("Bar", &root);
    bar.SetAnchors({0, 0}, {1, 0});
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {-100, 120};

    // Inside the bar: a quarter of its width, full height, from its left third.
    RectTransform& inner = RectTransform::Create("Inner", &bar.gameObject());
    inner.SetAnchors({1.0f / 3.0f, 0}, {1.0f / 3.0f + 0.25f, 1});
    inner.pivot = {0, 0};
    inner.sizeDelta = {0, 0};

    ExpectRect(corner.ScreenRect(), c.cornerButton);
    ExpectRect(bar.ScreenRect(), c.bottomBar);
    ExpectRect(inner.ScreenRect(), c.nested);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AnchorLayoutTest,
    ::testing::Values(
        // 16:9 at the reference size: canvas units are pixels.
        LayoutCase{1920, 1080, {1680, 30, 200, 100}, {50, 960, 1820, 120}, {50 + 1820 / 3.0f, 960, 455, 120}},
        // 16:9 smaller: everything scaled by 2/3.
        LayoutCase{1280, 720, {1120, 20, 133.33f, 66.67f}, {33.33f, 640, 1213.33f, 80},
                   {33.33f + 1213.33f / 3.0f, 640, 303.33f, 80}},
        // 20:9 phone: the same height, the extra width goes to the stretched bar, the corner button follows the
        // right edge.
        LayoutCase{2400, 1080, {2160, 30, 200, 100}, {50, 960, 2300, 120}, {50 + 2300 / 3.0f, 960, 575, 120}}));

class RectTransformTest : public UITestSupport::UITest {};

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdgeInsets) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = RectTransform::Create("Panel", &canvas.gameObject());
    panel.Stretch(100, 50, 300, 150);
    EXPECT_EQ(panel.size(), (Vec2{1520, 880}));
    // Offsets are the corners relative to their anchors.
    EXPECT_EQ(panel.offsetMin(), (Vec2{100, 50}));
    EXPECT_EQ(panel.offsetMax(), (Vec2{-300, -150}));
    panel.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 600);
    EXPECT_FLOAT_EQ(panel.size().x, 600);
    EXPECT_FLOAT_EQ(panel.size().y, 880);

    RectTransform& side = RectTransform::Create("Side", &canvas.gameObject());
    side.SetInsetAndSizeFromParentEdge(RectEdge::Right, 20, 300);
    side.SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 80);
    ExpectRect(side.ScreenRect(), {1920 - 20 - 300, 10, 300, 80});

    // Resized about its pivot (the centre), then its upper-right corner moved alone.
    EXPECT_EQ(panel.offsetMin(), (Vec2{560, 50}));
    panel.SetOffsetMax({-10, -20});
    ExpectRect(panel.ScreenRect(), {560, 20, 1350, 1010});
}

TEST_F(RectTransformTest, ScaleAndRotationComeFromTheTransformAboutThePivot) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = RectTransform::Create("Badge", &canvas.gameObject());
    rt.sizeDelta = {100, 50};
    rt.pivot = {0, 0};  // lower-left corner at the canvas centre
    rt.transform().SetLocalScale({2, 2, 1});
    ExpectRect(rt.ScreenRect(), {960, 540 - 100, 200, 100});

    rt.transform().SetLocalScale({1, 1, 1});
    rt.transform().SetLocalRotation(90);  // counter-clockwise on screen
    Vec2 corners[4];
    rt.GetScreenCorners(corners);
    // Lower-right corner (100, 0) turns to straight above the pivot.
    EXPECT_NEAR(corners[3].x, 960, 0.01f);
    EXPECT_NEAR(corners[3].y, 540 - 100, 0.01f);

    Vec3 world[4];
    rt.GetWorldCorners(world);
    EXPECT_NEAR(world[3].x, 0, 1e-3f);
    EXPECT_NEAR(world[3].y, 100, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointsMapToLocalUnitsAndBack) {
    UseScreen(1280, 720);
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = RectTransform::Create("Stick", &canvas.gameObject());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.anchoredPosition = {300, 300};
    rt.sizeDelta = {200, 200};
    Vec2 local;
    ASSERT_TRUE(rt.ScreenPointToLocal({200, 720 - 200}, local));  // the element's centre: 300 units = 200 px
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    ASSERT_TRUE(rt.ScreenPointToLocal({200 + 20, 720 - 200 - 10}, local));
    EXPECT_NEAR(local.x, 30, 1e-3f);  // 20 px right = 30 units
    EXPECT_NEAR(local.y, 15, 1e-3f);  // 10 px up = 15 units
    EXPECT_TRUE(rt.ContainsScreenPoint({200 + 60, 720 - 200}));
    EXPECT_FALSE(rt.ContainsScreenPoint({200 + 70, 720 - 200}));
    EXPECT_NEAR(rt.LocalToScreenPoint({30, 15}).x, 220, 1e-3f);

    rt.transform().SetLocalScale({0, 0, 1});  // a popup zoomed to nothing takes no pointer
    EXPECT_FALSE(rt.ScreenPointToLocal({200, 520}, local));
}

TEST_F(RectTransformTest, TransformMovesBecomeTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& label = RectTransform::Create("Label", &canvas.gameObject());
    label.SetAnchors({0.5f, 1}, {0.5f, 1});  // anchored to the top centre
    label.anchoredPosition = {0, -100};
    label.ApplyLayout();
    EXPECT_EQ(label.transform().localPosition(), (Vec3{0, 540 - 100, 0}));

    // Code that moves the Transform (a slide tween) is taken as the new placement ...
    label.transform().SetLocalPosition({0, -150, 0});
    Frames(1);
    EXPECT_EQ(label.anchoredPosition, (Vec2{0, -150 - 540}));
    // ... and later layout keeps it relative to the anchor when the screen changes.
    UseScreen(2400, 1080);
    Frames(1);
    EXPECT_EQ(label.transform().localPosition(), (Vec3{0, -150, 0}));

    // Changing anchoredPosition wins over the Transform.
    label.anchoredPosition = {10, -10};
    Frames(1);
    EXPECT_EQ(label.transform().localPosition(), (Vec3{10, 530, 0}));
}

TEST_F(RectTransformTest, SlideTweenOfTheLocalPositionArrivesInRealTime) {
    Canvas& canvas = MakeCanvas();
    RectTransform& popup = RectTransform::Create("Popup", &canvas.gameObject());
    popup.Stretch();
    popup.transform().SetLocalPosition({-100 - 1920, 0, 0});
    Time::SetTimeScale(0);  // a paused level
    UITweens::MoveLocalTo(popup, {0, 0, 0}, 0.5f, TimeMode::Real).SetEase(Ease::OutQuad);
    Frames(15);
    float midway = popup.transform().localPosition().x;
    EXPECT_GT(midway, -2020.0f);
    EXPECT_LT(midway, 0.0f);
    Frames(30);
    EXPECT_EQ(popup.transform().localPosition(), (Vec3{0, 0, 0}));
    ExpectRect(popup.ScreenRect(), {0, 0, 1920, 1080});
}

TEST_F(RectTransformTest, NestedCanvasIsLaidOutByItsParentAndUsesItsScale) {
    UseScreen(1280, 720);
    Canvas& root = MakeCanvas("Root");
    GameObject* popupObj = GameObject::Create("Popup", &root.gameObject());
    Canvas* popup = popupObj->AddComponent<Canvas>();
    popup->rectTransform().SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    popup->rectTransform().sizeDelta = {0, 0};
    EXPECT_FALSE(popup->isRootCanvas());
    EXPECT_EQ(popup->rootCanvas(), &root);
    EXPECT_NEAR(popup->scaleFactor(), 2.0f / 3.0f, 1e-4f);
    ExpectRect(popup->rectTransform().ScreenRect(), {320, 180, 640, 360});
}

}  // namespace
