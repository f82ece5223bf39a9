/*
 * Draws small canvas trees offscreen and reads single pixels back to check sorting, group alpha,
 * fills, grayscale, masks, text and skeleton figures. The tests build elements over a black
 * backdrop, call Render to run a frame and refresh the pixel copy, then sample that copy with At
 * at points given by P. At sees only the last copy, so a changed property shows up only after
 * another Render.
 */
#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "engine/render/sprites.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};

// P turns canvas units into pixels of the 960×540 screen, where the scale is 0.5. It negates y
// because canvas y grows upwards and pixel rows grow downwards, so P(-300, 0) is pixel (330, 270)
// and P(0, 200) is (480, 170).
class UIRenderingTest : public UITestSupport::UIRenderTest {
protected:
    // A black full-screen canvas to draw over, so colours are easy to read back.
    Canvas& Backdrop() {
        // Order -100 keeps it beneath the canvases the tests make, whose orders start at 0.
        Canvas& c = MakeCanvas("Back", -100);
        RectTransform& rt = RectTransform::Create("Black", &c.gameObject());
        rt.Stretch();
        rt.gameObject().AddComponent<Image>()->color = BLACK;
        return c;
    }
    // Screen point of canvas units from the centre (the screen is half the 1920×1080 reference).
    static Vec2 P(float x, float y) { return {480 + x * 0.5f, 270 - y * 0.5f}; }
};

// Both boxes cover the same square, so the centre pixel shows which canvas was drawn last.
TEST_F(UIRenderingTest, CanvasesDrawInSortingOrder) {
    Backdrop();
    Canvas& a = MakeCanvas("A", 1);
    Canvas& b = MakeCanvas("B", 2);
    MakeBox("Red", a.gameObject(), {0, 0}, {200, 200}, RED);
    MakeBox("Blue", b.gameObject(), {0, 0}, {200, 200}, BLUE);
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), BLUE)) << Describe(At(P(0, 0)));
    a.SetSortingOrder(3);
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), RED)) << Describe(At(P(0, 0)));
    a.SetEnabled(false);  // a disabled canvas hides its whole tree
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), BLUE));
}

TEST_F(UIRenderingTest, GroupAlphaMultipliesAcrossNestedCanvases) {
    Backdrop();
    Canvas& root = MakeCanvas("Root", 0);
    RectTransform& layer = RectTransform::Create("Layer", &root.gameObject());
    layer.Stretch();
    auto* group = layer.gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    MakeBox("Plain", layer.gameObject(), {-300, 0}, {200, 200}, Color::White());
    // A popup with its own canvas inside the faded layer, itself at half opacity.
    GameObject* popupObj = GameObject::Create("Popup", &layer.gameObject());
    popupObj->AddComponent<Canvas>()->SetSortingOrder(5);
    // Stretching gives the popup the layer's centre, so the box below sits at P(300, 0).
    RectTransform::Of(*popupObj).Stretch();
    popupObj->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeBox("Nested", *popupObj, {300, 0}, {200, 200}, Color::White());
    Render();
    // White over black reads 255 × 0.5 ≈ 128 under one group, and 255 × 0.5 × 0.5 ≈ 64 under both.
    EXPECT_NEAR(At(P(-300, 0)).r, 128, 4);
    EXPECT_NEAR(At(P(300, 0)).r, 64, 4);
    // Zero in the outer group hides the nested box too, though its own group stays at 0.5.
    group->alpha = 0;
    Render();
    EXPECT_NEAR(At(P(-300, 0)).r, 0, 2);
    EXPECT_NEAR(At(P(300, 0)).r, 0, 2);
}

TEST_F(UIRenderingTest, FilledImagesShowTheirFraction) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& bar = MakeBox("Bar", canvas.gameObject(), {0, 200}, {800, 100}, RED);
    Image* barImg = bar.gameObject().GetComponent<Image>();
    barImg->type = ImageType::Filled;
    barImg->fillMethod = FillMethod::Horizontal;
    // The bar spans -400 to 400, so a quarter ends at -200: x = -350 is filled and x = -100 is
    // not.
    barImg->fillAmount = 0.25f;
    // Radial, clockwise from the top, a quarter: the upper-right quadrant.
    RectTransform& timer = MakeBox("Timer", canvas.gameObject(), {0, -200}, {300, 300}, BLUE);
    Image* t = timer.gameObject().GetComponent<Image>();
    t->type = ImageType::Filled;
    t->fillMethod = FillMethod::Radial360;
    t->fillOrigin = Image::RADIAL_ORIGIN_TOP;
    t->fillAmount = 0.25f;
    Render();
    EXPECT_TRUE(Near(At(P(-350, 200)), RED));   // inside the first quarter
    EXPECT_TRUE(Near(At(P(-100, 200)), BLACK)); // past it
    // The timer's centre is (0, -200), so these three points lie 60 units off it in both x and y:
    // upper right, upper left and lower right.
    EXPECT_TRUE(Near(At(P(60, -140)), BLUE)) << Describe(At(P(60, -140)));
    EXPECT_TRUE(Near(At(P(-60, -140)), BLACK));
    EXPECT_TRUE(Near(At(P(60, -260)), BLACK));

    // The same with a sprite and counter-clockwise: the upper-left quadrant of the circle.
    t->sprite = "circle";
    t->fillClockwise = false;
    // From the right, the same quarter covers 200 to 400, which swaps the two bar samples.
    barImg->fillOrigin = Image::FILL_ORIGIN_RIGHT;
    Render();
    EXPECT_TRUE(Near(At(P(-60, -140)), BLUE)) << Describe(At(P(-60, -140)));
    EXPECT_TRUE(Near(At(P(60, -140)), BLACK));
    EXPECT_TRUE(Near(At(P(350, 200)), RED));
    EXPECT_TRUE(Near(At(P(-350, 200)), BLACK));
}

TEST_F(UIRenderingTest, GrayscaleKeepsBrightnessAndDropsColour) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeBox("Locked", canvas.gameObject(), {0, 0}, {300, 300}, Color::White());
    Image* img = rt.gameObject().GetComponent<Image>();
    Sprites::Register("test_red_disc",
                      [](Renderer& r, Vec2 c) { r.FillCircle(c * 0.5f, c.x * 0.5f - 1, Color(0.9f, 0.2f, 0.2f)); });
    img->sprite = "test_red_disc";
    img->preserveAspect = true;
    Render();
    auto colour = At(P(0, 0));
    EXPECT_GT(colour.r, colour.b + 60) << Describe(colour);  // a red disc
    img->grayscale = true;
    Render();
    auto grey = At(P(0, 0));
    EXPECT_NEAR(grey.r, grey.g, 3) << Describe(grey);
    EXPECT_NEAR(grey.g, grey.b, 3);
    // Equal channels would also hold for the black backdrop, so this makes sure that something was
    // drawn.
    EXPECT_GT(grey.r, 20);
}

TEST_F(UIRenderingTest, MasksClipDrawingAndHits) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& window = RectTransform::Create("Window", &canvas.gameObject());
    window.sizeDelta = {200, 200};
    window.gameObject().AddComponent<RectMask>();
    // The box spans -400 to 400 but its window only -100 to 100, so x = 300 is inside the box and
    // outside the mask.
    MakeBox("Wide", window.gameObject(), {0, 0}, {800, 100}, RED);
    Render();
    EXPECT_TRUE(Near(At(P(50, 0)), RED));
    EXPECT_TRUE(Near(At(P(300, 0)), BLACK));
    EXPECT_EQ(EventSystem::Pick(P(50, 0))->name, "Wide");
    // The clipped box must not take this hit; it falls through to the backdrop's image.
    EXPECT_EQ(EventSystem::Pick(P(300, 0))->name, "Black");
}

TEST_F(UIRenderingTest, TextIsDrawnInItsAlignmentAndShrinksToFit) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = RectTransform::Create("Title", &canvas.gameObject());
    rt.sizeDelta = {800, 120};
    auto* text = rt.gameObject().AddComponent<Text>("LEVEL");
    text->fontSize = 100;
    text->bold = true;
    text->alignment = TextAlignment::MiddleLeft;
    Render();
    // Counts bright samples between two x positions. The step of 2 units is one pixel at this
    // scale. It reads the latest pixel copy, so Render has to come first.
    auto lit = [&](float x0, float x1) {
        int count = 0;
        for (float x = x0; x < x1; x += 2) {
            for (float y = -50; y < 50; y += 2) count += At(P(x, y)).r > 128 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(lit(-400, 0), 50);
    EXPECT_EQ(lit(100, 400), 0);
    text->alignment = TextAlignment::MiddleRight;
    Render();
    EXPECT_EQ(lit(-400, -100), 0);
    EXPECT_GT(lit(0, 400), 50);

    // Best fit: a long line in a small box comes down in size until it fits.
    text->text = "A MUCH LONGER TITLE THAN THE BOX";
    // Without wrapping, the line has to fit by size alone; best fit is still off here, so the full
    // 100 comes back.
    text->wrap = false;
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 100);
    text->bestFit = true;
    text->minFontSize = 10;
    float fitted = text->ResolvedFontSize();
    EXPECT_LT(fitted, 60);
    EXPECT_GT(fitted, 20);
    TextStyle st = text->Style(fitted);
    EXPECT_LE(Renderer::MeasureText(text->text, st).x, 800 + 2);
}

TEST_F(UIRenderingTest, BallFiguresDrawInTheirElementAndFadeWithIt) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& slot = RectTransform::Create("Blue Ball", &canvas.gameObject());
    slot.anchoredPosition = {-300, 0};
    slot.sizeDelta = {300, 300};
    auto* figure = slot.gameObject().AddComponent<SkeletonGraphic>();
    figure->skeletonDataFile = "skeleton/ball.json";
    figure->initialSkinName = "0_2";
    figure->startingAnimation = "idle";
    figure->Rebuild();
    Render();
    // The element is 300 units wide, so its rectangle is 150×150 pixels and the loops take about
    // 75×75 samples.
    Rect r = slot.ScreenRect();
    int blue = 0;
    for (float y = r.y; y < r.y + r.height; y += 2) {
        for (float x = r.x; x < r.x + r.width; x += 2) {
            auto px = At({x, y});
            blue += px.b > px.r + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 200);
    EXPECT_TRUE(Near(At(P(300, 0)), BLACK));  // nothing outside its element
    slot.gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    Render();
    EXPECT_TRUE(Near(At(r.Center()), BLACK));
}

}  // namespace
