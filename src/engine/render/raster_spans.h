#pragma once
// RasterSpans: the software rasteriser's inner loops, one horizontal run of pixels at a time. Each kind of
// span has a plain form (one pixel after another, the reference) and a fast form (SSE2, or AVX2 where the
// processor has it; several pixels per step, opaque runs written without blending) that gives the same pixels
// bit for bit.
#include <cstdint>

#include "engine/render/texture.h"

namespace Engine::RasterSpans {

// A run of a gradient-coloured untextured triangle: colours in 16.16 fixed point (straight channels are
// clamped to the alpha, so they come out premultiplied), stepping by dr..da per pixel.
struct GradientSpan {
    Pixel* row = nullptr;  // the first pixel of the run
    int count = 0;
    int32_t r = 0, g = 0, b = 0, a = 0, dr = 0, dg = 0, db = 0, da = 0;
};

// A run of a textured triangle in one colour: bilinear samples at u, v (16.16 texel coordinates, clamped to
// 0..maxU / maxV, stepping by du, dv), multiplied by the colour, blended over the row.
struct TexturedSpan {
    Pixel* row = nullptr;
    int count = 0;
    int32_t u = 0, v = 0, du = 0, dv = 0, maxU = 0, maxV = 0;
    const Pixel* texels = nullptr;
    int width = 0, height = 0;
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool opaqueTexture = false;  // every texel has alpha 255 (lets a white opaque run skip blending)
};

void GradientPlain(const GradientSpan& s);
void GradientFast(const GradientSpan& s);
void TexturedPlain(const TexturedSpan& s);
void TexturedFast(const TexturedSpan& s);

// The fast textured runs take four pixels a step with AVX2 when the processor has it (checked once at
// start), else two with SSE2; the same pixels either way. Tests turn the wide ones off to check the others.
bool WideSpansAvailable();
void UseWideSpans(bool on);

// Premultiplied src over dst, src channels already <= a.
void BlendOver(Pixel& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

}  // namespace Engine::RasterSpans
