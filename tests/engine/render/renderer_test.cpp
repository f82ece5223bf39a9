/*
 * Checks the software renderer and what it draws with (textures, paints, sprites and fonts)
 * directly, with no scene or game objects. The pixel tests build their own small renderer, draw
 * between BeginFrame and EndFrame, and read pixels only after the frame has ended. The last test
 * swaps in a backend that draws nothing and keeps the vertices it is handed, so texture
 * coordinates can be checked before any rasterising. Sprite tests go through the shared Sprites
 * registry, so the names they register must not clash with others.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/fonts.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"

using namespace Engine;

namespace {

// Undoes premultiplication, where each colour channel is stored already multiplied by alpha: a
// pixel (128, 0, 0, 128) comes back as full red at alpha 0.5.
Color Straight(Pixel p) {
    float a = PixelA(p) / 255.0f;
    // Dividing by a zero alpha would give NaN, which fails every EXPECT_NEAR.
    if (a == 0) return Color::Clear();
    return {PixelR(p) / 255.0f / a, PixelG(p) / 255.0f / a, PixelB(p) / 255.0f / a, a};
}

TEST(TextureTest, ShrunkCopiesAreMadeOnceAndKeepTheColour) {
    // Opaque red pixels next to transparent ones: shrinking must not darken the red (premultiplied maths).
    std::vector<Pixel> px(64 * 64);
    // The width is even, so the odd columns are red and the even ones clear. A 2 × 2 block then
    // averages to red 127.5 and alpha 127.5, which is still full red once divided by alpha.
    for (int i = 0; i < 64 * 64; ++i) px[i] = (i % 2) ? PackPixel(255, 0, 0, 255) : 0;
    Texture t = Texture::FromPremultiplied(64, 64, px);
    // Compares addresses: at full scale the image itself is handed out, not a copy.
    EXPECT_EQ(t.LevelFor(1.0f).get(), &t.Full());
    auto half = t.LevelFor(0.5f);
    EXPECT_EQ(half->width, 32);
    EXPECT_EQ(t.LevelFor(0.5f), half);
    // Three requests have been made by now, but the full-size image does not count as a cached
    // level and the second half-size request reused the first.
    EXPECT_EQ(t.CachedLevels(), 1);
    Color c = Straight(half->At(10, 10));
    EXPECT_NEAR(c.r, 1.0f, 0.02f);
    EXPECT_NEAR(c.g, 0.0f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    // 64 × 0.01 is less than one pixel, so the width has to be held at 1 or more.
    auto tiny = t.LevelFor(0.01f);
    EXPECT_GE(tiny->width, 1);
    EXPECT_LE(tiny->width, 2);
}

TEST(TextureTest, DesaturatedCopyIsGreyKeepsAlphaAndIsMadeOnce) {
    // The second pixel is premultiplied too: green 64 under alpha 128 is half-bright green at half
    // opacity.
    Texture t = Texture::FromPremultiplied(2, 1, {PackPixel(255, 0, 0, 255), PackPixel(0, 64, 0, 128)});
    Texture g = t.Desaturated();
    EXPECT_TRUE(g == t.Desaturated());
    Pixel red = g.Full().At(0, 0), half = g.Full().At(1, 0);
    EXPECT_EQ(PixelR(red), PixelG(red));
    EXPECT_EQ(PixelG(red), PixelB(red));
    // Grey is weighted by channel: 77 is about 30 percent of 255, where a plain average of the
    // three channels would give 85 and fail.
    EXPECT_NEAR(PixelR(red), 77, 1);
    EXPECT_EQ(PixelA(half), 128);
    // A premultiplied channel may never exceed its alpha.
    EXPECT_LE(PixelR(half), PixelA(half));
}

TEST(PaintTest, GradientsInterpolateBetweenStops) {
    // Black, white, black along x from 0 to 10. The y of a point has no effect, because the
    // gradient runs horizontally.
    Paint lin = Paint::Linear({0, 0}, {10, 0}, {{0, Color::Black()}, {0.5f, Color::White()}, {1, Color::Black()}});
    struct Case {
        Vec2 at;
        float gray;
    };
    // At x = 2.5 the position is 0.25, halfway between the stops at 0 and 0.5, hence 0.5. The
    // points at -5 and 20 lie beyond the ends and take the end colours.
    for (Case c : {Case{{-5, 3}, 0}, Case{{2.5f, 0}, 0.5f}, Case{{5, 9}, 1}, Case{{7.5f, 0}, 0.5f}, Case{{20, 0}, 0}})
        EXPECT_NEAR(lin.At(c.at).r, c.gray, 1e-4f) << c.at.x;
    Paint rad = Paint::Radial({1, 1}, 2, Color::White(), Color::Black());
    EXPECT_NEAR(rad.At({1, 1}).r, 1, 1e-4f);
    // One unit from the centre is half of the radius 2. The next point is 8 units away and keeps
    // the outer colour.
    EXPECT_NEAR(rad.At({2, 1}).r, 0.5f, 1e-4f);
    EXPECT_NEAR(rad.At({1, 9}).r, 0, 1e-4f);
}

TEST(SoftwareRendererTest, SharedEdgesAreDrawnExactlyOnce) {
    // A translucent fan: a pixel covered twice would come out darker.
    SoftwareRenderer r(64, 64);
    r.BeginFrame(Color::White());
    r.FillPolygon({{5, 5}, {59, 7}, {57, 58}, {20, 50}, {6, 40}}, Color(0, 0, 0, 0.5f));
    r.EndFrame();
    int minV = 255, maxV = 0;
    // Samples only the inside of the polygon, away from its outline, where partly covered pixels
    // would spread the values.
    for (int y = 15; y < 40; ++y) {
        for (int x = 20; x < 50; ++x) {
            int v = PixelR(r.PixelAt(x, y));
            minV = std::min(minV, v);
            maxV = std::max(maxV, v);
        }
    }
    // A seam blended twice would read about 64 and a missed one 255, so equal extremes rule out
    // both.
    EXPECT_EQ(minV, maxV);
    EXPECT_NEAR(minV, 128, 2);
}

TEST(SoftwareRendererTest, ClipRestrictsDrawing) {
    SoftwareRenderer r(40, 40);
    r.BeginFrame(Color::White());
    // The clip is x, y, width, height, so it lets through pixels 10 to 19 on both axes. The probes
    // lie inside it, to its right and above it.
    r.PushClip({10, 10, 10, 10});
    r.FillRect({0, 0, 40, 40}, Color::Black());
    r.PopClip();
    r.EndFrame();
    EXPECT_EQ(PixelR(r.PixelAt(15, 15)), 0);
    EXPECT_EQ(PixelR(r.PixelAt(25, 15)), 255);
    EXPECT_EQ(PixelR(r.PixelAt(15, 5)), 255);
}

// A corner that is not a number (or endless) has no place on the canvas: its triangle is not drawn, and
// nothing lands outside the clip (such a corner once slipped past the coordinate clamp).
TEST(SoftwareRendererTest, ATriangleWithACornerThatIsNotANumberDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vec2 bad : {Vec2{nan, 20}, Vec2{20, nan}, Vec2{nan, nan}, Vec2{inf, 20}, Vec2{20, -inf}}) {
        SoftwareRenderer r(40, 40);
        r.BeginFrame(Color::White());
        r.PushClip({10, 10, 20, 20});
        // The two good corners are inside the clip, so only the bad one could carry the drawing
        // out of it.
        r.FillPolygon({{12, 12}, bad, {28, 28}}, Color::Black());
        r.PopClip();
        r.EndFrame();
        int outside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inClip = x >= 10 && x < 30 && y >= 10 && y < 30;
                outside += !inClip && PixelR(r.PixelAt(x, y)) != 255;
            }
        }
        EXPECT_EQ(outside, 0) << bad.x << ", " << bad.y;
    }
}

TEST(SoftwareRendererTest, TexturesAreTintedAndRotated) {
    std::vector<Pixel> white(8 * 8, PackPixel(255, 255, 255, 255));
    Texture t = Texture::FromPremultiplied(8, 8, white);
    SoftwareRenderer r(40, 40);
    r.BeginFrame(Color::Black());
    TextureDrawOptions o;
    o.color = Color(0, 1, 0, 1);
    // The 20-pixel square turns about its centre (20, 20). Half its diagonal is 14.1, so its top
    // tip reaches y = 5.9.
    o.rotation = 45;
    r.DrawTexture(t, {10, 10, 20, 20}, o);
    r.EndFrame();
    EXPECT_EQ(PixelG(r.PixelAt(20, 20)), 255);
    EXPECT_EQ(PixelR(r.PixelAt(20, 20)), 0);
    EXPECT_EQ(PixelG(r.PixelAt(11, 11)), 0);   // the corner turned away
    EXPECT_GT(PixelG(r.PixelAt(20, 7)), 200);  // and a tip now reaches above the rect
}

TEST(SpritesTest, BuiltinLibraryRasterisesEverySpriteOnceAt4x) {
    for (const char* name : {"circle", "square", "rounded_rect"}) {
        const Sprite* s = Sprites::Get(name);
        ASSERT_NE(s, nullptr) << name;
        const Texture& t = s->texture();
        EXPECT_EQ(t.width(), int(std::lround(s->info().size.x * Sprites::LAYOUT_UNITS * Sprites::SUPERSAMPLE))) << name;
        // The same address on a second call shows the sprite was not rasterised again.
        EXPECT_EQ(&s->texture(), &t);
        bool drawn = false;
        for (Pixel p : t.Full().pixels) drawn = drawn || PixelA(p) > 0;
        EXPECT_TRUE(drawn) << name;
    }
    EXPECT_EQ(Sprites::Get("no_such_sprite"), nullptr);
}

TEST(SpritesTest, ModulesRegisterTheirOwn) {
    int calls = 0;
    // The callback refers to the local counter, so it has to run before the test returns.
    Sprites::Register("test_dot", [&calls](Renderer& r, Vec2 c) {
        ++calls;
        r.FillCircle(c * 0.5f, 10, Color::White());
    });
    const Sprite* s = Sprites::Get("test_dot");
    ASSERT_NE(s, nullptr);
    s->texture();
    s->texture();
    EXPECT_EQ(calls, 1);
    EXPECT_GT(PixelA(s->texture().Full().At(128, 128)), 250);
    EXPECT_EQ(PixelA(s->texture().Full().At(2, 2)), 0);
}

TEST(FontsTest, WrapsAtTheBoxWidth) {
    // Without a font the measurements below would mean nothing, so the test stops here.
    ASSERT_TRUE(Fonts::Available());
    auto lines = Fonts::Layout("Roll the red ball into its gate", false, 20, 120);
    ASSERT_GE(lines.size(), 2u);
    // Measured with the same weight and size as the layout, or the widths could not be compared.
    for (auto& l : lines) EXPECT_LE(Fonts::LineWidth(l, false, 20), 120) << l;
    // A box width of 0 turns wrapping off, leaving only the explicit line break.
    EXPECT_EQ(Fonts::Layout("one\ntwo", false, 20, 0).size(), 2u);
    Vec2 size = Renderer::MeasureText("one\ntwo", TextStyle{});
    EXPECT_GT(size.y, Renderer::MeasureText("one", TextStyle{}).y * 1.5f);
}

// Records what reaches the backend.
class RecordingRenderer : public Renderer {
public:
    RecordingRenderer() : Renderer(true) {}
    const char* BackendName() const override { return "recording"; }
    Size2i OutputSize() const override { return {400, 300}; }
    // Vertices of every textured batch, appended in drawing order.
    std::vector<RenderVertex> textured;

protected:
    void BackendBegin(Color) override {}
    void BackendEnd() override {}
    // The indices are ignored, since checking coordinates needs each vertex only once. Untextured
    // batches are left out because they sample nothing.
    void BackendDraw(const RenderVertex* v, int n, const int*, int, const std::shared_ptr<const TextureLevel>& t) override {
        if (t) textured.insert(textured.end(), v, v + n);
    }
    void BackendClip(const Rect*) override {}
    bool BackendRead(std::vector<uint8_t>&, Size2i&) override { return false; }
};

TEST(RendererTest, RepeatingTexturesNeverHandTheBackendCoordinatesPastTheEdge) {
    // GPU drivers reject a whole batch over one coordinate outside 0..1, so repeats are split into quads.
    // A 1 × 0.25 strip, the shape of a beam texture.
    SpriteInfo strip;
    strip.size = {1, 0.25f};
    Sprites::Register("test_beam", strip, [](Renderer& r, Vec2 c) { r.FillRect({0, 0, c.x, c.y}, Color::White()); });
    const Texture& t = Sprites::Get("test_beam")->texture();
    RecordingRenderer r;
    r.BeginFrame(Color::Black());
    // 37.3 pixels per unit with y flipped upwards, and the origin in the middle of the 400 × 300
    // output.
    r.PushAbsoluteTransform(Affine2D{37.3f, 0, 0, -37.3f, 200, 150}, true);
    r.DrawTexturedLine(t, {{-3.1f, 0.2f}, {2.9f, 1.7f}, {4.3f, -2.2f}}, 0.3f, Color::White(), 0.7f, 0.63f);
    TextureDrawOptions o;
    // u runs from -0.37 to 2.93 and v from 0.11 to 2.16, so the repeats cut the rectangle into 4
    // columns and 3 rows, with partial tiles at the borders.
    o.uv = {-0.37f, 0.11f, 3.3f, 2.05f};
    r.DrawTexture(t, {-2, -2, 4.1f, 3.3f}, o);
    r.DrawTiled(t, {-1.3f, -0.7f, 2.71f, 1.93f}, {0.61f, 0.37f});
    r.EndFrame();
    // Keeps the loop below from passing on an empty list or on repeats that were never split.
    ASSERT_GT(r.textured.size(), 40u);
    for (const RenderVertex& v : r.textured) {
        // No tolerance here: a coordinate that rounding pushes just past 1 must fail.
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
}

}  // namespace
