/*
 * Builds small scenes from game objects, lets the engine draw them and checks the colour of chosen
 * pixels. Render steps one frame and copies the image into the fixture, and At and AtWorld read
 * that copy, so a change to an object shows only after another Render. At the start the world
 * origin sits at pixel (100, 50) with 10 pixels to a unit, and world y points up while image y
 * points down. Probes are placed well away from edges unless the edge itself is tested.
 */
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "render_test_support.h"

using namespace Engine;
using namespace RenderTestSupport;

namespace {

// Makes a box centred on a world point, with its size in world units. The renderer is returned so
// that a test can change or disable it after creation.
ShapeRenderer* Box(Vec2 at, Vec2 size, Color color, const std::string& layer = "Default", int order = 0) {
    GameObject* o = GameObject::Create("Box");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<ShapeRenderer>();
    s->shape = ShapeType::Box;
    s->size = size;
    s->color = color;
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
}

// The name serves both the object and the sprite image. The test images are one unit wide, so the
// scale is also the drawn size in units.
SpriteRenderer* SpriteAt(const std::string& name, Vec2 at, float scale) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({scale, scale, 1});
    return o->AddComponent<SpriteRenderer>(name);
}

using DrawingTest = RenderTest;

TEST_F(DrawingTest, CameraMapsWorldUnitsToPixelsAroundItsPosition) {
    Box({3, 1}, {2, 2}, RED);  // x 2..4, y 0..2 -> pixels x 120..140, y 30..50
    Render();
    EXPECT_TRUE(Near(At(130, 35), RED)) << Describe(At(130, 35));
    EXPECT_TRUE(Near(At(145, 35), BACKGROUND)) << Describe(At(145, 35));
    EXPECT_TRUE(Near(At(130, 55), BACKGROUND)) << Describe(At(130, 55));

    // With the camera on the box's centre, the box lands in the middle of the image, on pixels 90
    // to 110.
    camera->transform().SetPosition(Vec2{3, 1});
    Render();
    EXPECT_TRUE(Near(At(100, 50), RED));
    EXPECT_TRUE(Near(At(125, 50), BACKGROUND));

    camera->SetOrthographicSize(2.5f);  // zoom in: 20 pixels per unit, the box fills 40 pixels
    Render();
    // The half width is now 20 pixels, so 17 is inside and 23 outside. Before the zoom the box
    // ended at 110, so 117 also proves that the size changed.
    EXPECT_TRUE(Near(At(100 + 17, 50 - 17), RED));
    EXPECT_TRUE(Near(At(100 + 23, 50), BACKGROUND));
}

// A is the red box and is created first, B the blue one. The name becomes part of the test's name,
// so it must be unique and hold only letters, digits and spaces.
struct SortCase {
    const char* name;
    std::string layerA;
    int orderA;
    std::string layerB;
    int orderB;
    bool aOnTop;
};

class SortingTest : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

// Both boxes cover the same area, so the centre pixel shows whichever was drawn last.
TEST_P(SortingTest, DrawsBackToFrontByLayerThenOrderThenCreation) {
    const SortCase& c = GetParam();
    Box({0, 0}, {4, 4}, RED, c.layerA, c.orderA);   // created first
    Box({0, 0}, {4, 4}, BLUE, c.layerB, c.orderB);
    Render();
    EXPECT_TRUE(Near(At(100, 50), c.aOnTop ? RED : BLUE)) << c.name << " " << Describe(At(100, 50));
}

// On a tie the box created later covers the earlier one, so A loses. The unknown layer is set
// against Default with order 2 over 1, which A wins when both count as the same layer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(SortCase{"higher order wins", "Default", 1, "Default", 0, true},
                      SortCase{"lower order loses", "Default", -1, "Default", 0, false},
                      SortCase{"ties keep creation order", "Default", 0, "Default", 0, false},
                      SortCase{"later layer beats order", "FX", -100, "Default", 100, true},
                      SortCase{"background stays behind", "Default", 0, "Background", 50, true},
                      SortCase{"unknown layer counts as Default", "Nowhere", 2, "Default", 1, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in the names of parameterised
        // tests.
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(DrawingTest, ReorderedLayerTableChangesTheOrder) {
    // Created before the Background box, so creation order alone would leave blue on top. Red in
    // the first check comes from the layers.
    Box({0, 0}, {4, 4}, RED, "Foreground");
    Box({0, 0}, {4, 4}, BLUE, "Background");
    Render();
    EXPECT_TRUE(Near(At(100, 50), RED));
    // Later names draw on top, so Background now covers Foreground. The existing boxes follow the
    // new table without being touched.
    SortingLayers::Set({"Foreground", "Default", "Background"});
    Render();
    EXPECT_TRUE(Near(At(100, 50), BLUE));
}

// One row of the flip table. The probe lies one unit from the centre, in the middle of one
// coloured half.
struct FlipCase {
    const char* sprite;
    bool flipX, flipY;
    Vec2 probe;  // world point inside the 4x4 sprite
    Color expected;
};

class FlipTest : public RenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, MirrorsTheImage) {
    const FlipCase& c = GetParam();
    auto* s = SpriteAt(c.sprite, {0, 0}, 4);
    s->flipX = c.flipX;
    s->flipY = c.flipY;
    Render();
    EXPECT_TRUE(Near(AtWorld(c.probe), c.expected)) << c.sprite << " " << Describe(AtWorld(c.probe));
}

// Each image is also flipped along the axis on which it does not vary, which must leave the probed
// colour alone.
INSTANTIATE_TEST_SUITE_P(Cases, FlipTest,
                         ::testing::Values(FlipCase{"test_left_red", false, false, {-1, 0}, RED},
                                           FlipCase{"test_left_red", true, false, {-1, 0}, BLUE},
                                           FlipCase{"test_left_red", false, true, {-1, 0}, RED},
                                           FlipCase{"test_top_red", false, false, {0, 1}, RED},
                                           FlipCase{"test_top_red", false, true, {0, 1}, BLUE},
                                           FlipCase{"test_top_red", true, false, {0, 1}, RED}));

TEST_F(DrawingTest, NegativeScaleMirrorsLikeFlip) {
    auto* s = SpriteAt("test_left_red", {0, 0}, 4);
    // A negative x scale swaps left and right about the object's centre, so the left half shows
    // the blue side, just as flipX does.
    s->transform().SetLocalScale({-4, 4, 1});
    Render();
    EXPECT_TRUE(Near(AtWorld({-1, 0}), BLUE));
}

TEST_F(DrawingTest, SlicedSpriteCoversItsSizeAndKeepsItsBorders) {
    // The sprite is white, so a blue clear colour makes its outline visible to the probes.
    camera->backgroundColor = BLUE;
    auto* s = SpriteAt("rounded_rect", {0, 0}, 1);
    s->drawMode = SpriteDrawMode::Sliced;
    // Centred on the origin, this covers x from -6 to 6 and y from -2 to 2.
    s->size = {12, 4};
    EXPECT_EQ(s->DrawnSize(), Vec2(12, 4));
    Render();
    Color white = Color::White();
    EXPECT_TRUE(Near(AtWorld({5.6f, 1.6f}), white)) << Describe(AtWorld({5.6f, 1.6f}));  // inside, near a corner
    EXPECT_TRUE(Near(AtWorld({0, 1.9f}), white));
    EXPECT_TRUE(Near(AtWorld({6.3f, 0}), BLUE));                                           // outside
    EXPECT_TRUE(Near(AtWorld({0, 2.3f}), BLUE));
    // The corner keeps its natural radius instead of stretching: the very corner is rounded off.
    EXPECT_TRUE(Near(AtWorld({5.97f, 1.97f}), BLUE, 40)) << Describe(AtWorld({5.97f, 1.97f}));

    // Simple mode ignores the size still set to 12 × 4 and goes back to the sprite's own 1 × 1.
    s->drawMode = SpriteDrawMode::Simple;
    EXPECT_EQ(s->DrawnSize(), Vec2(1, 1));
}

TEST_F(DrawingTest, TiledSpriteRepeatsFromTheTopEdge) {
    auto* s = SpriteAt("test_top_red", {0, 0}, 1);
    s->drawMode = SpriteDrawMode::Tiled;
    s->size = {2, 1.5f};  // y from 0.75 down to -0.75: a whole tile, then the top half of another
    Render();
    // The first tile is red from 0.75 to 0.25 and blue down to -0.25, then the second begins in
    // red. Tiling from the bottom edge would make the probe at -0.5 blue instead. The x of 0.3
    // stays clear of the seam between the two columns at 0.
    EXPECT_TRUE(Near(AtWorld({0.3f, 0.5f}), RED));
    EXPECT_TRUE(Near(AtWorld({0.3f, 0.0f}), BLUE));
    EXPECT_TRUE(Near(AtWorld({0.3f, -0.5f}), RED));
    EXPECT_TRUE(Near(AtWorld({0.3f, -0.9f}), BACKGROUND));
}

TEST_F(DrawingTest, HiddenOrDisabledDrawablesAreNotDrawn) {
    auto* a = Box({-5, 0}, {2, 2}, RED);
    auto* b = Box({5, 0}, {2, 2}, RED);
    // Two separate ways to hide: the first box has only its component disabled, this one its whole
    // object.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    Render();
    EXPECT_TRUE(Near(AtWorld({-5, 0}), BACKGROUND));
    EXPECT_TRUE(Near(AtWorld({5, 0}), BACKGROUND));
}

TEST_F(DrawingTest, EdgesAreAntiAliased) {
    camera->backgroundColor = Color::White();
    GameObject* o = GameObject::Create("Disc");
    auto* disc = o->AddComponent<ShapeRenderer>();
    // The radius is 30.15 pixels, which puts the left edge at x = 69.85, inside a pixel. A size of
    // exactly 6 would put it on the pixel border at 70, where no partly covered pixel is certain.
    disc->size = {6.03f, 6.03f};
    disc->color = Color::Black();
    Render();
    // Along the row through the centre: full black inside, white outside, a short ramp between.
    int partial = 0;
    // Crosses only the left edge, from the white outside to the black middle.
    for (int x = 60; x < 100; ++x) {
        int v = At(x, 50).r;
        if (v > 10 && v < 245) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
    EXPECT_LE(At(75, 50).r, 5);
    EXPECT_GE(At(66, 50).r, 250);
}

TEST_F(DrawingTest, ShadowStaysBelowRightWhateverTheRotation) {
    camera->backgroundColor = Color::White();
    GameObject* o = GameObject::Create("Ball");
    // If the shadow offset turned with the object, half a turn would move the shadow to the upper
    // left.
    o->transform().SetRotation(180);
    auto* ball = o->AddComponent<ShapeRenderer>();
    ball->size = {2, 2};
    ball->color = RED;
    ball->shadow = true;
    ball->shadowOffset = {0.6f, -0.6f};
    ball->shadowBlur = 0.1f;
    ball->shadowColor = Color(0, 0, 0, 0.5f);
    Render();
    // The lower point is 1.41 from the centre, outside the ball of radius 1, but only 0.57 from
    // the shadow's centre. The upper point is 2.26 from the shadow's centre, so it stays white.
    Rgba below = AtWorld({1.0f, -1.0f}), above = AtWorld({-1.0f, 1.0f});
    EXPECT_LT(below.g, 200) << Describe(below);  // darkened by the shadow
    EXPECT_GT(above.g, 250) << Describe(above);
}

TEST_F(DrawingTest, LineRendererDrawsItsWidthAndScrollsItsTexture) {
    GameObject* o = GameObject::Create("Beam");
    auto* line = o->AddComponent<LineRenderer>();
    line->points = {{-5, 0}, {5, 0}};
    line->width = 1;
    line->SetColor(RED);
    Render();
    // Half the width is 0.5, so 0.3 is on the line and 0.8 is off it. The round cap adds the same
    // 0.5 beyond the end, up to x = -5.5.
    EXPECT_TRUE(Near(AtWorld({0, 0.3f}), RED));
    EXPECT_TRUE(Near(AtWorld({0, 0.8f}), BACKGROUND));
    EXPECT_TRUE(Near(AtWorld({-5.3f, 0}), RED));  // round cap
    EXPECT_TRUE(Near(AtWorld({-6, 0}), BACKGROUND));

    line->texture = "test_left_red";
    // One repeat spans 2 units, one red and one blue, so points one unit apart fall in opposite
    // halves whatever the scroll.
    line->textureLength = 2;
    // A white tint leaves the texture's own colours unchanged; the red set earlier would turn the
    // blue half black.
    line->SetColor(Color::White());
    line->scrollSpeed = 0.25f;  // a quarter repeat per second
    Render();
    float before = line->scrollOffset();
    Frames(60);
    // The offset falls over time and wraps. Adding 1 before the remainder keeps the difference
    // positive: from 0.1 to 0.85 gives 0.1 - 0.85 + 1 = 0.25.
    EXPECT_NEAR(std::fmod(before - line->scrollOffset() + 1.0f, 1.0f), 0.25f, 0.02f);
    Render();
    // u runs along the line: red and blue stripes alternate every repeat.
    Rgba a = AtWorld({-2.0f, 0}), b = AtWorld({-1.0f, 0});
    // Either order is accepted, because the scroll reached by this frame decides which stripe lies
    // under each point.
    EXPECT_TRUE((Near(a, RED) && Near(b, BLUE)) || (Near(a, BLUE) && Near(b, RED))) << Describe(a) << Describe(b);
}

TEST_F(DrawingTest, WorldTextDrawsFillAndOutline) {
    // Mid grey is neither near white nor near black, so the background adds to neither count.
    camera->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
    GameObject* o = GameObject::Create("Label");
    auto* text = o->AddComponent<TextRenderer>("HI");
    text->fontSize = 4;
    text->color = Color::White();
    text->outlineColor = Color::Black();
    text->outlineWidth = 0.3f;
    // Without an offset the shadow cannot add dark pixels beside the text, so the black counted is
    // the outline's.
    text->shadowOffset = {};
    Render();
    int white = 0, black = 0;
    // Pixels are counted over an area around the centre because the exact glyph shapes depend on
    // the font.
    for (int y = 25; y < 75; ++y) {
        for (int x = 70; x < 130; ++x) {
            Rgba p = At(x, y);
            if (p.r > 240) ++white;
            if (p.r < 15) ++black;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
}

TEST_F(DrawingTest, OverlaysDrawOverTheWorldInTheirOrder) {
    // Covers the whole image from the FX layer with a high order, so only overlays can hide it.
    Box({0, 0}, {20, 20}, RED, "FX", 1000);
    // Added first but with the higher order, so it must end up over the blue one. Overlay
    // rectangles are in image pixels, and this one fills the left half.
    int green = Graphics::AddOverlay(5, [](Renderer& r) { r.FillRect({0, 0, 100, 100}, GREEN); });
    Graphics::AddOverlay(1, [](Renderer& r) { r.FillRect({0, 0, 200, 100}, BLUE); });
    Render();
    EXPECT_TRUE(Near(At(50, 50), GREEN));
    EXPECT_TRUE(Near(At(150, 50), BLUE));
    // Removal goes by the id that AddOverlay returned, and the blue overlay beneath then shows.
    Graphics::RemoveOverlay(green);
    Render();
    EXPECT_TRUE(Near(At(50, 50), BLUE));
}

TEST_F(DrawingTest, WithoutACameraOnlyOverlaysDraw) {
    Box({0, 0}, {20, 20}, RED);
    // The box would cover the probed pixel if it were drawn. With no active camera the image is
    // cleared to the default background, not the colour set on the camera.
    camera->SetEnabled(false);
    Render();
    EXPECT_TRUE(Near(At(100, 50), Graphics::DEFAULT_BACKGROUND));
}

}  // namespace
