// The software rasteriser's fast spans (SSE2 gradient and textured runs, AVX2 textured runs where the
// processor has them, opaque runs written without blending, span limits without 64-bit divides) draw what
// the plain one-pixel-at-a-time path draws: a test card and a few thousand random triangles are drawn by two
// renderers, fast spans on and off (the fast ones with and without AVX2), and every pixel must match exactly
// (tolerance 0: the fast arithmetic is the plain arithmetic in wider registers).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/raster_spans.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture.h"

using namespace Engine;

namespace {

// 16×16 checks: translucent, opaque, and with a transparent margin (the textured span's skip).
Texture Checker(bool opaque) {
    std::vector<Pixel> px(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool margin = !opaque && (x < 2 || y < 2);
            const bool dark = (x / 4 + y / 4) % 2;
            px[size_t(y * 16 + x)] = margin ? 0
                                     : dark ? PackPixel(200, 40, 40, 255)
                                     : opaque ? PackPixel(20, 180, 60, 255)
                                              : PackPixel(0, 60, 0, 128);
        }
    return Texture::FromPremultiplied(16, 16, std::move(px));
}

size_t Differing(const SoftwareRenderer& a, const SoftwareRenderer& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) n += a.pixels()[i] != b.pixels()[i];
    return n;
}

void DrawCard(Renderer& r, const Texture& translucent, const Texture& opaque) {
    r.BeginFrame(Color(0.55f, 0.82f, 0.95f, 1));
    // Opaque and translucent gradients, linear and radial.
    r.FillRect({0, 0, 320, 120}, Paint::Linear({0, 0}, {0, 120}, Color(0.2f, 0.4f, 0.9f, 1), Color(0.9f, 0.9f, 1, 1)));
    r.FillRect({0, 60, 321, 61}, Paint::Linear({0, 0}, {321, 0}, Color(1, 0, 0, 0.1f), Color(0, 0, 1, 0.9f)));
    r.FillCircle({80, 150}, 60, Paint::Radial({80, 150}, 60, Color(0.3f, 0.8f, 0.3f, 1), Color(0.1f, 0.4f, 0.1f, 1)));
    r.FillCircle({200, 160}, 45, Paint::Radial({200, 160}, 45, Color(1, 1, 0, 0.8f), Color(1, 0, 1, 0)));
    // Textures: opaque white (written without blending), tinted, translucent, rotated, scaled up and down.
    r.DrawTexture(opaque, {10, 10, 97, 61});
    TextureDrawOptions rotated;
    rotated.rotation = 17;
    r.DrawTexture(translucent, {150, 40, 90, 70}, rotated);
    TextureDrawOptions tinted;
    tinted.color = Color(0.8f, 0.5f, 1, 0.7f);
    r.DrawTexture(opaque, {230, 10, 13, 9}, tinted);
    TextureDrawOptions rotatedOpaque;
    rotatedOpaque.rotation = -33;
    r.DrawTexture(opaque, {240, 120, 70, 90}, rotatedOpaque);
    r.DrawTexture(translucent, {5, 180, 301, 50});
    // Solid shapes, opaque and translucent, one clipped.
    r.FillRoundedRect({20, 170, 280, 40}, 10, Paint::Solid(Color(0.5f, 0.3f, 0.1f, 1)));
    r.FillShadowCircle({123, 160}, 18, 6, Color(0, 0, 0, 0.35f));
    r.PushClip({200, 120, 100, 60});
    r.FillEllipse({250, 150}, {70, 20}, Paint::Solid(Color(1, 1, 1, 0.45f)), 20);
    r.PopClip();
    r.EndFrame();
}

// Each check runs with the wide (AVX2) textured runs where the processor has them, and with the SSE2 ones.
std::vector<bool> WideSpanModes() {
    if (RasterSpans::WideSpansAvailable()) return {true, false};
    return {false};
}

struct WideSpansReset {
    ~WideSpansReset() { RasterSpans::UseWideSpans(true); }
};

void CheckTestCard() {
    const Texture translucent = Checker(false), opaque = Checker(true);
    ASSERT_TRUE(opaque.Full().opaque);
    ASSERT_FALSE(translucent.Full().opaque);
    SoftwareRenderer fast(320, 240), plain(320, 240);
    fast.SetStaticLayerCache(false);
    plain.SetStaticLayerCache(false);
    plain.SetFastSpans(false);
    DrawCard(fast, translucent, opaque);
    DrawCard(plain, translucent, opaque);
    EXPECT_EQ(Differing(fast, plain), 0u);
    EXPECT_EQ(fast.stats().pixels, plain.stats().pixels);
}

TEST(FastSpans, TheTestCardMatchesThePlainPathPixelForPixel) {
    WideSpansReset reset;
    for (bool wide : WideSpanModes()) {
        SCOPED_TRACE(wide ? "AVX2 runs" : "SSE2 runs");
        RasterSpans::UseWideSpans(wide);
        CheckTestCard();
    }
}

// Random triangles of every kind (solid, per-corner colours, textured in one colour and in per-corner
// colours, opaque and translucent, huge, thin and off the image) and upright images over each other.
void CheckRandomTriangles() {
    const Texture textures[2] = {Checker(false), Checker(true)};
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> pos(-80.0f, 280.0f), unit(0.0f, 1.0f), uv(-0.5f, 1.5f);
    SoftwareRenderer fast(203, 157), plain(203, 157);
    plain.SetFastSpans(false);
    for (auto* r : {&fast, &plain}) {
        r->SetStaticLayerCache(false);
        r->BeginFrame(Color(0.3f, 0.6f, 0.4f, 0.8f));
    }
    std::mt19937 shared = rng;
    for (int batch = 0; batch < 400; ++batch) {
        std::vector<MeshVertex> vertices;
        const bool oneColour = shared() % 2 == 0, opaqueColour = shared() % 2 == 0, textured = shared() % 3 != 0;
        const Color base(unit(shared), unit(shared), unit(shared), opaqueColour ? 1.0f : unit(shared));
        for (int i = 0; i < 9; ++i) {
            MeshVertex v;
            v.position = {pos(shared), pos(shared)};
            if (i % 3 != 0 && shared() % 4 == 0) v.position.x = vertices[size_t(i - 1)].position.x;  // thin
            v.color = oneColour ? base : Color(unit(shared), unit(shared), unit(shared), opaqueColour ? 1.0f : unit(shared));
            v.uv = {uv(shared), uv(shared)};
            vertices.push_back(v);
        }
        const std::vector<int> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        const Texture* tex = textured ? &textures[shared() % 2] : nullptr;
        fast.DrawMesh(vertices, indices, tex);
        plain.DrawMesh(vertices, indices, tex);
        if (batch % 4 == 0) {  // an upright image, tinted or not (each row samples one pair of texel rows)
            const Rect dst{pos(shared), pos(shared), 1 + unit(shared) * 150, 1 + unit(shared) * 150};
            TextureDrawOptions o;
            if (!oneColour) o.color = base;
            const Texture& image = textures[shared() % 2];
            fast.DrawTexture(image, dst, o);
            plain.DrawTexture(image, dst, o);
        }
    }
    fast.EndFrame();
    plain.EndFrame();
    EXPECT_EQ(Differing(fast, plain), 0u);
    EXPECT_GT(fast.stats().pixels, 203 * 157 * 10);
    EXPECT_EQ(fast.stats().pixels, plain.stats().pixels);
}

TEST(FastSpans, RandomTrianglesMatchThePlainPathPixelForPixel) {
    WideSpansReset reset;
    for (bool wide : WideSpanModes()) {
        SCOPED_TRACE(wide ? "AVX2 runs" : "SSE2 runs");
        RasterSpans::UseWideSpans(wide);
        CheckRandomTriangles();
    }
}

}  // namespace
