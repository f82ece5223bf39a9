#include "engine/render/raster_spans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 is not assumed (the game runs on any x86-64): its spans are compiled for it alone and picked at run
// time when the processor has it. Not in the browser build (no x86 intrinsics there).
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define TWINROLL_AVX2_SPANS 1
#include <immintrin.h>
#endif

namespace Engine::RasterSpans {

namespace {

inline uint32_t Div255(uint32_t x) {  // x / 255, rounded, for x <= 255 * 255
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(int32_t v, uint32_t limit) {  // 16.16 to 0..limit
    int32_t c = (v + 32768) >> 16;
    return uint32_t(std::clamp<int32_t>(c, 0, int32_t(limit)));
}

// Bilinear on two channels at a time (red/blue and green/alpha lanes of 16 bits).
inline uint32_t Lerp(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8;
    uint32_t ga = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w) >> 8;
    return (rb & 0x00FF00FF) | ((ga & 0x00FF00FF) << 8);
}

// One textured pixel of the plain path (u, v already clamped).
inline void TexturedPixel(const TexturedSpan& s, Pixel& dst, int32_t fu, int32_t fv) {
    const int tw = s.width, th = s.height;
    int ix = fu >> 16, iy = fv >> 16;
    uint32_t wx = uint32_t(fu & 0xFFFF) >> 8, wy = uint32_t(fv & 0xFFFF) >> 8;  // 0..255
    int ix1 = ix + (ix < tw - 1 ? 1 : 0), iy1 = iy + (iy < th - 1 ? 1 : 0);
    const Pixel* r0 = s.texels + size_t(iy) * tw;
    const Pixel* r1 = s.texels + size_t(iy1) * tw;
    Pixel t00 = r0[ix], t10 = r0[ix1], t01 = r1[ix], t11 = r1[ix1];
    if ((t00 | t10 | t01 | t11) == 0) return;  // transparent margin
    Pixel p = Lerp(Lerp(t00, t10, wx), Lerp(t01, t11, wx), wy);
    uint32_t sr = PixelR(p), sg = PixelG(p), sb = PixelB(p), sa = PixelA(p);
    if (!(s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255)) {
        sr = Div255(sr * s.r);
        sg = Div255(sg * s.g);
        sb = Div255(sb * s.b);
        sa = Div255(sa * s.a);
    }
    BlendOver(dst, std::min(sr, sa), std::min(sg, sa), std::min(sb, sa), sa);
}

#if defined(__SSE2__)
// The same arithmetic on 16-bit lanes, two pixels (eight channels) per register. Every intermediate stays
// below 2^16 (255 * 256 for a lerp, 255 * 255 + 255 for a rounded division), so each lane computes exactly
// what the plain path computes on its channel.

inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i AlphaOf(__m128i p) {  // each pixel's alpha in its four lanes
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
}

// src over dst for two pixels: src in 16-bit lanes (channels <= alpha), dst as two packed pixels.
// With alpha 0 this gives dst back exactly and with alpha 255 src, as the plain path's early outs do.
inline __m128i Over(__m128i src, __m128i dst16) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), AlphaOf(src));
    const __m128i sum = _mm_add_epi16(src, Div255x8(_mm_mullo_epi16(dst16, inv)));
    return _mm_min_epi16(sum, _mm_set1_epi16(255));
}

inline __m128i LerpX8(__m128i p, __m128i q, __m128i w) {
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, iw), _mm_mullo_epi16(q, w)), 8);
}

inline __m128i Pair(Pixel a, Pixel b) {  // two pixels widened to 16-bit lanes
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b))),
                             _mm_setzero_si128());
}

inline __m128i Weights(uint32_t w0, uint32_t w1) {
    return _mm_set_epi16(short(w1), short(w1), short(w1), short(w1), short(w0), short(w0), short(w0), short(w0));
}
#endif

#if defined(TWINROLL_AVX2_SPANS)
const bool CPU_HAS_AVX2 = __builtin_cpu_supports("avx2");
bool g_wideSpans = true;
bool HasAvx2() { return g_wideSpans && CPU_HAS_AVX2; }

#define TWINROLL_AVX2 __attribute__((target("avx2")))

// t(ix), t(ix + 1) as 64 bits; past the last column t(ix) and 0.
inline __m128i PairAt(const Pixel* row, int ix, int width) {
    return ix < width - 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + ix)) : _mm_cvtsi32_si128(int(row[ix]));
}

// Pixel a's texel pair (low half) and pixel b's (high half) widened to 16-bit lanes.
TWINROLL_AVX2 inline __m256i TexelPairs(const Pixel* row, int ixa, int ixb, int width) {
    return _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(PairAt(row, ixa, width), PairAt(row, ixb, width)));
}

TWINROLL_AVX2 inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

TWINROLL_AVX2 inline __m256i AlphaOf16(__m256i p) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF);
}

// Per half: the left texel's weight in the low four lanes, the right one's in the high four.
TWINROLL_AVX2 inline __m256i PairWeights(int32_t fuA, int32_t fuB) {
    const short wa = short(uint32_t(fuA & 0xFFFF) >> 8), wb = short(uint32_t(fuB & 0xFFFF) >> 8);
    const short la = short(256 - wa), lb = short(256 - wb);
    return _mm256_set_epi16(wb, wb, wb, wb, lb, lb, lb, lb, wa, wa, wa, wa, la, la, la, la);
}

// The upright textured run four pixels a step: the SSE2 step's arithmetic on pixels 0 and 1 in the low
// 128-bit half and on pixels 2 and 3 in the high half (AVX2 works within halves), so each pixel comes out as
// the two-pixel step makes it. Advances i and u past the pixels it drew.
TWINROLL_AVX2 void TexturedUprightAvx2(const TexturedSpan& s, const Pixel* r0, const Pixel* r1, uint32_t wy,
                                       bool opaque, bool white, int& i, int32_t& u) {
    const int tw = s.width;
    const __m256i zero = _mm256_setzero_si256(), max = _mm256_set1_epi16(255);
    const __m256i wyv = _mm256_set1_epi16(short(wy)), iwyv = _mm256_set1_epi16(short(256 - wy));
    const __m256i colour = _mm256_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a), short(s.b),
                                            short(s.g), short(s.r), short(s.a), short(s.b), short(s.g), short(s.r),
                                            short(s.a), short(s.b), short(s.g), short(s.r));
    for (; i + 4 <= s.count; i += 4) {
        int32_t fu[4];
        for (int k = 0; k < 4; ++k) fu[k] = std::clamp(int32_t(uint32_t(u) + uint32_t(k) * uint32_t(s.du)), 0, s.maxU);
        u = int32_t(uint32_t(u) + 4u * uint32_t(s.du));
        const int ix[4] = {fu[0] >> 16, fu[1] >> 16, fu[2] >> 16, fu[3] >> 16};
        // Even pixels (0, 2) and odd ones (1, 3), as the two-pixel step's first and second.
        const __m256i ta0 = TexelPairs(r0, ix[0], ix[2], tw), ta1 = TexelPairs(r0, ix[1], ix[3], tw);
        const __m256i tb0 = TexelPairs(r1, ix[0], ix[2], tw), tb1 = TexelPairs(r1, ix[1], ix[3], tw);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(ta0, ta1), _mm256_or_si256(tb0, tb1));
        if (_mm256_testz_si256(any, any)) continue;  // transparent margin: nothing drawn
        const __m256i w0 = PairWeights(fu[0], fu[2]), w1 = PairWeights(fu[1], fu[3]);
        const __m256i a0 = _mm256_mullo_epi16(ta0, w0), a1 = _mm256_mullo_epi16(ta1, w1);
        const __m256i b0 = _mm256_mullo_epi16(tb0, w0), b1 = _mm256_mullo_epi16(tb1, w1);
        const __m256i top =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(a0, a1), _mm256_unpackhi_epi64(a0, a1)), 8);
        const __m256i bottom =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(b0, b1), _mm256_unpackhi_epi64(b0, b1)), 8);
        __m256i p = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(top, iwyv), _mm256_mullo_epi16(bottom, wyv)), 8);
        Pixel* out = s.row + i;
        if (!opaque) {
            if (!white) p = Div255x16(_mm256_mullo_epi16(p, colour));
            p = _mm256_min_epi16(p, AlphaOf16(p));
            const __m256i dst = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)));
            const __m256i inv = _mm256_sub_epi16(max, AlphaOf16(p));
            p = _mm256_min_epi16(_mm256_add_epi16(p, Div255x16(_mm256_mullo_epi16(dst, inv))), max);
        }
        // Pixels 0 1 in the low half's low 64 bits, 2 3 in the high half's: gathered into one 128-bit store.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(p, zero), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    }
}
#endif

}  // namespace

#if defined(TWINROLL_AVX2_SPANS)
bool WideSpansAvailable() { return CPU_HAS_AVX2; }
void UseWideSpans(bool on) { g_wideSpans = on; }
#else
bool WideSpansAvailable() { return false; }
void UseWideSpans(bool) {}
#endif

void BlendOver(Pixel& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a >= 255) {
        dst = PackPixel(uint8_t(r), uint8_t(g), uint8_t(b), 255);
        return;
    }
    uint32_t inv = 255 - a;
    uint32_t d = dst;
    uint32_t dr = d & 0xFF, dg = (d >> 8) & 0xFF, db = (d >> 16) & 0xFF, da = d >> 24;
    dr = std::min<uint32_t>(255, r + Div255(dr * inv));
    dg = std::min<uint32_t>(255, g + Div255(dg * inv));
    db = std::min<uint32_t>(255, b + Div255(db * inv));
    da = std::min<uint32_t>(255, a + Div255(da * inv));
    dst = dr | (dg << 8) | (db << 16) | (da << 24);
}

void GradientPlain(const GradientSpan& s) {
    int32_t r = s.r, g = s.g, b = s.b, a = s.a;
    for (int i = 0; i < s.count; ++i) {
        uint32_t ia = Channel(a, 255);
        if (ia) BlendOver(s.row[i], Channel(r, ia), Channel(g, ia), Channel(b, ia), ia);
        r += s.dr;
        g += s.dg;
        b += s.db;
        a += s.da;
    }
}

void TexturedPlain(const TexturedSpan& s) {
    int32_t u = s.u, v = s.v;
    for (int i = 0; i < s.count; ++i) {
        int32_t fu = std::clamp(u, 0, s.maxU), fv = std::clamp(v, 0, s.maxV);
        u += s.du;
        v += s.dv;
        TexturedPixel(s, s.row[i], fu, fv);
    }
}

#if defined(__SSE2__)

void GradientFast(const GradientSpan& s) {
    // Opaque all along (alpha constant at 255): the colours are written, nothing is read.
    const bool opaque = s.da == 0 && Channel(s.a, 255) == 255;
    auto ramp = [&](int32_t v, int32_t d) {  // v + i * d for lanes i = 0..3, wrapping like the plain sums
        return _mm_add_epi32(_mm_set1_epi32(v),
                             _mm_set_epi32(int32_t(3u * uint32_t(d)), int32_t(2u * uint32_t(d)), d, 0));
    };
    __m128i r = ramp(s.r, s.dr), g = ramp(s.g, s.dg), b = ramp(s.b, s.db), a = ramp(s.a, s.da);
    const __m128i dr = _mm_set1_epi32(int32_t(4u * uint32_t(s.dr))), dg = _mm_set1_epi32(int32_t(4u * uint32_t(s.dg)));
    const __m128i db = _mm_set1_epi32(int32_t(4u * uint32_t(s.db))), da = _mm_set1_epi32(int32_t(4u * uint32_t(s.da)));
    const __m128i half = _mm_set1_epi32(32768), zero = _mm_setzero_si128(), max = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= s.count; i += 4) {
        auto round = [&](__m128i v) { return _mm_srai_epi32(_mm_add_epi32(v, half), 16); };
        // r0..r3 g0..g3 and b0..b3 a0..a3 as 16-bit lanes (saturating keeps the clamp's result).
        __m128i rg = _mm_packs_epi32(round(r), round(g));
        __m128i ba = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(round(b), round(a)), zero), max);
        const __m128i alpha = _mm_unpackhi_epi64(ba, ba);
        rg = _mm_min_epi16(_mm_max_epi16(rg, zero), alpha);
        ba = _mm_min_epi16(ba, _mm_unpackhi_epi64(ba, max));
        // To pixels: r0 g0 b0 a0 r1 g1 b1 a1 | r2 ... a3.
        const __m128i rb = _mm_unpacklo_epi16(rg, ba), ga = _mm_unpackhi_epi16(rg, ba);
        __m128i p01 = _mm_unpacklo_epi16(rb, ga), p23 = _mm_unpackhi_epi16(rb, ga);
        __m128i* out = reinterpret_cast<__m128i*>(s.row + i);
        if (!opaque) {
            const __m128i dst = _mm_loadu_si128(out);
            p01 = Over(p01, _mm_unpacklo_epi8(dst, zero));
            p23 = Over(p23, _mm_unpackhi_epi8(dst, zero));
        }
        _mm_storeu_si128(out, _mm_packus_epi16(p01, p23));
        r = _mm_add_epi32(r, dr);
        g = _mm_add_epi32(g, dg);
        b = _mm_add_epi32(b, db);
        a = _mm_add_epi32(a, da);
    }
    if (i < s.count) {
        GradientSpan rest = s;
        rest.row += i;
        rest.count -= i;
        rest.r = int32_t(uint32_t(s.r) + uint32_t(i) * uint32_t(s.dr));
        rest.g = int32_t(uint32_t(s.g) + uint32_t(i) * uint32_t(s.dg));
        rest.b = int32_t(uint32_t(s.b) + uint32_t(i) * uint32_t(s.db));
        rest.a = int32_t(uint32_t(s.a) + uint32_t(i) * uint32_t(s.da));
        GradientPlain(rest);
    }
}

void TexturedFast(const TexturedSpan& s) {
    const bool white = s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255;
    // A white opaque run over an opaque texture samples alpha 255 everywhere: written without blending.
    const bool opaque = white && s.opaqueTexture;
    const __m128i colour = _mm_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a), short(s.b),
                                         short(s.g), short(s.r));
    const __m128i zero = _mm_setzero_si128();
    const int tw = s.width, th = s.height;
    int32_t u = s.u, v = s.v;
    int i = 0;
    if (s.dv == 0) {
        // An upright image (the usual case): the two texel rows and their weight hold for the whole run, and
        // each pixel's left and right texels are next to each other, one 64-bit load per row.
        const int32_t fv = std::clamp(v, 0, s.maxV);
        const int iy = fv >> 16, iy1 = iy + (iy < th - 1 ? 1 : 0);
        const uint32_t wy = uint32_t(fv & 0xFFFF) >> 8;
        const Pixel* r0 = s.texels + size_t(iy) * tw;
        const Pixel* r1 = s.texels + size_t(iy1) * tw;
        const __m128i wyv = _mm_set1_epi16(short(wy)), iwyv = _mm_set1_epi16(short(256 - wy));
        // t(ix) and t(ix + 1) widened; at the last column the right texel's weight is 0, so it is left 0.
        auto texels2 = [&](const Pixel* row, int ix) {
            const __m128i two = ix < tw - 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + ix))
                                            : _mm_cvtsi32_si128(int(row[ix]));
            return _mm_unpacklo_epi8(two, zero);
        };
        // Left weight in the low four lanes, right weight in the high four.
        auto weights2 = [](uint32_t w) {
            return _mm_set_epi16(short(w), short(w), short(w), short(w), short(256 - w), short(256 - w),
                                 short(256 - w), short(256 - w));
        };
#if defined(TWINROLL_AVX2_SPANS)
        if (HasAvx2()) TexturedUprightAvx2(s, r0, r1, wy, opaque, white, i, u);
#endif
        for (; i + 2 <= s.count; i += 2) {
            const int32_t fu0 = std::clamp(u, 0, s.maxU), fu1 = std::clamp(u + s.du, 0, s.maxU);
            u += 2 * s.du;
            const int ix0 = fu0 >> 16, ix1 = fu1 >> 16;
            const __m128i ta0 = texels2(r0, ix0), ta1 = texels2(r0, ix1), tb0 = texels2(r1, ix0), tb1 = texels2(r1, ix1);
            const __m128i any = _mm_or_si128(_mm_or_si128(ta0, ta1), _mm_or_si128(tb0, tb1));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;  // transparent margin: nothing drawn
            const __m128i w0 = weights2(uint32_t(fu0 & 0xFFFF) >> 8), w1 = weights2(uint32_t(fu1 & 0xFFFF) >> 8);
            const __m128i a0 = _mm_mullo_epi16(ta0, w0), a1 = _mm_mullo_epi16(ta1, w1);
            const __m128i b0 = _mm_mullo_epi16(tb0, w0), b1 = _mm_mullo_epi16(tb1, w1);
            // Left product plus right product of each pixel: the horizontal lerps of both pixels.
            const __m128i top = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a0, a1), _mm_unpackhi_epi64(a0, a1)), 8);
            const __m128i bottom =
                _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(b0, b1), _mm_unpackhi_epi64(b0, b1)), 8);
            __m128i p = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwyv), _mm_mullo_epi16(bottom, wyv)), 8);
            Pixel* out = s.row + i;
            if (!opaque) {
                if (!white) p = Div255x8(_mm_mullo_epi16(p, colour));
                p = _mm_min_epi16(p, AlphaOf(p));
                p = Over(p, _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero));
            }
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(p, zero));
        }
    }
    for (; i + 2 <= s.count; i += 2) {
        Pixel t[2][4];
        uint32_t wx[2], wy[2];
        for (int k = 0; k < 2; ++k) {
            const int32_t fu = std::clamp(u, 0, s.maxU), fv = std::clamp(v, 0, s.maxV);
            u += s.du;
            v += s.dv;
            const int ix = fu >> 16, iy = fv >> 16;
            wx[k] = uint32_t(fu & 0xFFFF) >> 8;
            wy[k] = uint32_t(fv & 0xFFFF) >> 8;
            const int ix1 = ix + (ix < tw - 1 ? 1 : 0), iy1 = iy + (iy < th - 1 ? 1 : 0);
            const Pixel* r0 = s.texels + size_t(iy) * tw;
            const Pixel* r1 = s.texels + size_t(iy1) * tw;
            t[k][0] = r0[ix];
            t[k][1] = r0[ix1];
            t[k][2] = r1[ix];
            t[k][3] = r1[ix1];
        }
        if ((t[0][0] | t[0][1] | t[0][2] | t[0][3] | t[1][0] | t[1][1] | t[1][2] | t[1][3]) == 0) continue;
        const __m128i wxv = Weights(wx[0], wx[1]), wyv = Weights(wy[0], wy[1]);
        const __m128i top = LerpX8(Pair(t[0][0], t[1][0]), Pair(t[0][1], t[1][1]), wxv);
        const __m128i bottom = LerpX8(Pair(t[0][2], t[1][2]), Pair(t[0][3], t[1][3]), wxv);
        __m128i p = LerpX8(top, bottom, wyv);
        Pixel* out = s.row + i;
        if (!opaque) {
            if (!white) p = Div255x8(_mm_mullo_epi16(p, colour));
            p = _mm_min_epi16(p, AlphaOf(p));
            p = Over(p, Pair(out[0], out[1]));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(p, zero));
    }
    if (i < s.count) {
        TexturedSpan rest = s;
        rest.row += i;
        rest.count -= i;
        rest.u = u;
        rest.v = v;
        TexturedPlain(rest);
    }
}

#else

void GradientFast(const GradientSpan& s) { GradientPlain(s); }
void TexturedFast(const TexturedSpan& s) { TexturedPlain(s); }

#endif

}  // namespace Engine::RasterSpans
