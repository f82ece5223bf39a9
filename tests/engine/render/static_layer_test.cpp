// The static layer cache draws what the plain path draws: a test card (gradients, a texture scaled and
// rotated, opaque and translucent shapes, a clip) is drawn frame after frame by two software renderers, one
// keeping what each frame begins with and one drawing everything, while parts of the card move, stop, change
// colour and the clear colour changes. Every pixel must match exactly (tolerance 0: the cache copies what the
// same drawing made), and the cache must have been used.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/software_renderer.h"
#include "engine/render/texture.h"

using namespace Engine;

namespace {

Texture Checker() {
    std::vector<Pixel> px(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[size_t(y * 16 + x)] = ((x / 4 + y / 4) % 2) ? PackPixel(200, 40, 40, 255) : PackPixel(0, 60, 0, 128);
    return Texture::FromPremultiplied(16, 16, std::move(px));
}

// One frame of the card; what moves depends on the frame.
void DrawCard(Renderer& r, const Texture& tex, int frame) {
    const Color clear = frame < 7 ? Color(0.55f, 0.82f, 0.95f, 1) : Color(0.1f, 0.1f, 0.2f, 1);
    r.BeginFrame(clear);
    r.BeginStaticLayer();
    r.FillRect({0, 0, 320, 120}, Paint::Linear({0, 0}, {0, 120}, Color(0.2f, 0.4f, 0.9f, 1), Color(0.9f, 0.9f, 1, 1)));
    r.FillCircle({80, 150}, 60, Paint::Radial({80, 150}, 60, Color(0.3f, 0.8f, 0.3f, 1), Color(0.1f, 0.4f, 0.1f, 1)));
    TextureDrawOptions o;
    o.rotation = 12;
    r.DrawTexture(tex, {150, 40, 90, 70}, o);
    r.FillRoundedRect({20, 170, 280, 40}, 10, Paint::Solid(Color(0.5f, 0.3f, 0.1f, 1)));
    // From frame 2 to 4 a ball rolls; from frame 5 it rests; at frame 6 a shape behind it turns red.
    const float ballX = 60 + float(std::min(std::max(frame, 2), 5)) * 25;
    r.FillShadowCircle({ballX + 3, 160}, 18, 6, Color(0, 0, 0, 0.35f));
    r.FillCircle({ballX, 155}, 18, Paint::Solid(frame >= 6 ? Color(0.9f, 0.1f, 0.1f, 1) : Color(0.1f, 0.3f, 0.9f, 1)));
    r.PushClip({200, 120, 100, 60});
    r.FillEllipse({250, 150}, {70, 20}, Paint::Solid(Color(1, 1, 1, 0.45f)), 20);
    r.PopClip();
    r.EndStaticLayer();
    // On top, outside the kept part: a translucent panel.
    r.FillRoundedRect({10, 10, 120, 40}, 8, Paint::Solid(Color(0, 0, 0, 0.4f)));
    r.EndFrame();
}

TEST(StaticLayer, TheKeptPartDrawsWhatThePlainPathDrawsPixelForPixel) {
    const Texture tex = Checker();
    SoftwareRenderer kept(320, 240), plain(320, 240);
    plain.SetStaticLayerCache(false);
    for (int frame = 0; frame < 9; ++frame) {
        DrawCard(kept, tex, frame);
        DrawCard(plain, tex, frame);
        ASSERT_EQ(kept.pixels().size(), plain.pixels().size());
        size_t differing = 0;
        for (size_t i = 0; i < kept.pixels().size(); ++i) differing += kept.pixels()[i] != plain.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
    // Pixels are kept once a frame begins as the last one did, and used from the frame after: frame 2 (all of
    // it), 4 and 5 (the card before the rolling ball), 6 (before the ball that turned red). Frame 7's new clear
    // colour starts afresh.
    EXPECT_EQ(kept.staticLayerHits(), 4);
    EXPECT_EQ(plain.staticLayerHits(), 0);
}

// A frame whose drawings are the last frame's but for a few, and nothing drawn after the layer: a spinning
// blade in the middle of the list, a spark that comes and goes, a block that jumps from the top to the bottom
// (its old rows must be drawn again too), a clip that moves, a still frame, then changes all over the image.
// Translucent shapes drawn after the blade overlap its rows, so the redrawn rows blend them again.
void DrawChangingCard(Renderer& r, const Texture& tex, int frame, float bladeTurn = -1) {
    r.BeginFrame(Color(0.55f, 0.82f, 0.95f, 1));
    r.BeginStaticLayer();
    r.FillRect({0, 0, 320, 240}, Paint::Linear({0, 0}, {40, 240}, Color(0.2f, 0.4f, 0.9f, 1), Color(0.9f, 0.9f, 1, 1)));
    TextureDrawOptions o;
    o.rotation = 12;
    r.DrawTexture(tex, {150, 40.3f, 90, 170}, o);
    TextureDrawOptions blade;
    blade.rotation = bladeTurn >= 0 ? bladeTurn : float(std::min(frame, 4)) * 17.5f;
    r.DrawTexture(tex, {40.25f, 100.6f, 50, 12}, blade);
    if (frame == 5) r.FillCircle({160.4f, 97.7f}, 4.3f, Paint::Solid(Color(1, 0.8f, 0.2f, 1)));
    const float blockY = frame >= 7 ? 190.45f : 20.7f;
    r.FillRoundedRect({230, blockY, 60, 30.5f}, 6, Paint::Solid(Color(0.5f, 0.3f, 0.1f, 1)));
    r.PushClip({frame >= 8 ? 20.0f : 10.0f, 60, 200, 90});
    r.FillEllipse({70, 105}, {60, 20}, Paint::Solid(Color(1, 1, 1, 0.45f)), 20);
    r.PopClip();
    r.FillCircle({100, 110}, 30, Paint::Radial({100, 110}, 30, Color(0.3f, 0.8f, 0.3f, 0.6f), Color(0.1f, 0.4f, 0.1f, 0.2f)));
    if (frame >= 10) {
        for (int i = 0; i < 8; ++i) r.FillCircle({20.0f + 35 * i, 15.0f + 28 * i + frame}, 9, Paint::Solid(Color(0.9f, 0.1f, 0.1f, 0.7f)));
    }
    r.EndStaticLayer();
    r.EndFrame();
}

TEST(StaticLayer, RedrawingOnlyTheChangedRowsDrawsWhatThePlainPathDraws) {
    const Texture tex = Checker();
    SoftwareRenderer kept(320, 240), plain(320, 240);
    plain.SetStaticLayerCache(false);
    for (int frame = 0; frame < 12; ++frame) {
        DrawChangingCard(kept, tex, frame);
        DrawChangingCard(plain, tex, frame);
        size_t differing = 0;
        for (size_t i = 0; i < kept.pixels().size(); ++i) differing += kept.pixels()[i] != plain.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
    // Changed rows only: the blade turning (frames 1-4), the spark coming and going (5, 6), the block jumping
    // (7), the still frame (9); in full: the first frame, the moved clip (8), the changes all over (10, 11),
    // the last two from the pixels kept after the unchanged drawings they begin with.
    EXPECT_EQ(kept.changedRowFrames(), 8);
    EXPECT_EQ(kept.staticLayerHits(), 10);
}

// A blade that keeps turning: after some frames the pixels after the unchanged drawings the frames begin
// with are kept, and the changed rows start from them rather than from the clear.
TEST(StaticLayer, ChangedRowsStartFromTheKeptPixelsOnceTheyAreKept) {
    const Texture tex = Checker();
    SoftwareRenderer kept(320, 240), plain(320, 240);
    plain.SetStaticLayerCache(false);
    for (int frame = 0; frame < 20; ++frame) {
        DrawChangingCard(kept, tex, 3, float(frame) * 11.0f);
        DrawChangingCard(plain, tex, 3, float(frame) * 11.0f);
        size_t differing = 0;
        for (size_t i = 0; i < kept.pixels().size(); ++i) differing += kept.pixels()[i] != plain.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
    // All but the first frame and the one that keeps the pixels after the unchanged beginning. The last
    // frame took every pixel from a kept image: the unchanged rows from the last frame, the changed ones from
    // the kept beginning (from the clear, it would have copied only the unchanged rows).
    EXPECT_EQ(kept.changedRowFrames(), 18);
    EXPECT_EQ(kept.stats().keptPixels, 320 * 240);
}

TEST(StaticLayer, AResizedImageStartsAfresh) {
    const Texture tex = Checker();
    SoftwareRenderer kept(320, 240), plain(200, 100);
    plain.SetStaticLayerCache(false);
    DrawCard(kept, tex, 5);
    DrawCard(kept, tex, 5);
    kept.Resize(200, 100);
    DrawCard(kept, tex, 5);
    DrawCard(plain, tex, 5);
    EXPECT_EQ(kept.pixels(), plain.pixels());
}

}  // namespace
