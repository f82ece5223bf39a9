#include "engine/render/software_renderer.h"

#include "engine/render/fast_round.h"
#include "engine/render/raster_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

using RasterSpans::BlendOver;

namespace {

constexpr int SUBPIXEL_BITS = 8;
constexpr int64_t ONE = 1 << SUBPIXEL_BITS;
constexpr float COORD_LIMIT = 262144.0f;  // keeps the fixed-point edge products inside 64 bits

// The vertex in fixed point, rounded half away from zero as llround does: a float times 256 has at most 24
// significant bits and is below 2^27, so adding a half is exact in double and truncating rounds.
int64_t Fixed(float v) {
    const double d = double(std::clamp(v, -COORD_LIMIT, COORD_LIMIT)) * ONE;
    if (d != d) return int64_t(std::llround(d));  // not a number: what llround makes of it
    return d >= 0 ? int64_t(d + 0.5) : -int64_t(-d + 0.5);
}

// Boxes with at most this many pixel centres are tested centre by centre before a triangle is set up.
constexpr int SMALL_BOX_CENTRES = 9;

// Whether any pixel centre of a (columns + 1) x (rows + 1) box lies inside the triangle: E0 holds the edge
// sums at the box's first centre, a column adds A, a row adds stepY; inside is every sum >= 0.
bool CoversACentre(const int64_t E0[3], const int64_t A[3], const int64_t stepY[3], int columns, int rows) {
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            bool inside = true;
            for (int e = 0; e < 3; ++e) inside &= E0[e] + int64_t(y) * stepY[e] + int64_t(x) * A[e] >= 0;
            if (inside) return true;
        }
    }
    return false;
}

// floor(a / b) for b > 0 and its remainder (0 <= remainder < b) from a double estimate (a times 1 / b),
// corrected to the exact ones (no 64-bit integer divide; one reciprocal serves every quotient by the same b).
// The truncated estimate is within one of the floor but for quotients far outside any image, so one step each
// way is taken without branches and the loops only run for those.
void FloorDivide(int64_t a, int64_t b, double reciprocal, int64_t& quotient, int64_t& remainder) {
    int64_t q = int64_t(double(a) * reciprocal);
    int64_t r = a - q * b;
    const bool down = r < 0;
    q -= down;
    r += down ? b : 0;
    const bool up = r >= b;
    q += up;
    r -= up ? b : 0;
    while (r < 0) {
        --q;
        r += b;
    }
    while (r >= b) {
        ++q;
        r -= b;
    }
    quotient = q;
    remainder = r;
}

#if defined(__SSE2__)
// RoundToInt32((c + dx * cx + dy * cy) * 65536) of four planes at once, the same float operations in the
// same order; false if a value is outside RoundToInt32's exact fast range (or not a number).
bool FixedAt4(const float c[4], const float dx[4], const float dy[4], float cx, float cy, int32_t out[4]) {
    const __m128 v = _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_loadu_ps(c), _mm_mul_ps(_mm_loadu_ps(dx), _mm_set1_ps(cx))),
                                           _mm_mul_ps(_mm_loadu_ps(dy), _mm_set1_ps(cy))),
                                _mm_set1_ps(65536.0f));
    __m128d lo = _mm_cvtps_pd(v), hi = _mm_cvtps_pd(_mm_movehl_ps(v, v));
    const __m128d sign = _mm_set1_pd(-0.0), half = _mm_set1_pd(0.5), limit = _mm_set1_pd(536870912.0);
    if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, lo), limit)) != 3 ||
        _mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, hi), limit)) != 3)
        return false;
    // Half away from zero: add a half carrying the value's sign, then truncate.
    lo = _mm_add_pd(lo, _mm_or_pd(_mm_and_pd(lo, sign), half));
    hi = _mm_add_pd(hi, _mm_or_pd(_mm_and_pd(hi, sign), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi)));
    return true;
}
#else
bool FixedAt4(const float*, const float*, const float*, float, float, int32_t*) { return false; }
#endif

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct Plane {
    float dx = 0, dy = 0, c = 0;  // f(x, y) = c + dx * x + dy * y
};

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) : Renderer(true), _width(0), _height(0) {
    Resize(width, height);
}

void SoftwareRenderer::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(size_t(_width) * size_t(_height), 0);
    _recording = false;
    _cachedWidth = _cachedHeight = 0;  // the kept layer was another size
    _cachedOps.clear();
    _snapshot.clear();
    _snapshotOps = 0;
    _lastImage.clear();
    _lastImageValid = _layerEndedClean = false;
    ClipNow(nullptr);
}

Texture SoftwareRenderer::ToTexture() const { return Texture::FromPremultiplied(_width, _height, _pixels); }

void SoftwareRenderer::BackendBegin(Color clear) {
    float a = std::clamp(clear.a, 0.0f, 1.0f);
    auto q = [](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255)); };
    Pixel p = PackPixel(q(clear.r * a), q(clear.g * a), q(clear.b * a), q(a));
    _clearPixel = p;
    _touched = false;
    _recording = false;
    // The last frame's image is kept for the rows this frame does not change.
    _lastImageValid = _layerEndedClean && _layerCacheOn;
    _layerEndedClean = false;
    if (_lastImageValid) {
        _pixels.swap(_lastImage);
        _pixels.resize(_lastImage.size());
    }
    std::fill(_pixels.begin(), _pixels.end(), p);
}

void SoftwareRenderer::BackendEnd() {
    if (_recording) BackendStaticLayer(false);
    if (_presenter) _presenter(*this);
}

bool SoftwareRenderer::LayerOp::operator==(const LayerOp& o) const {
    if (isClip != o.isClip) return false;
    if (isClip) return hasClip == o.hasClip && (!hasClip || std::memcmp(&clip, &o.clip, sizeof clip) == 0);
    return texture == o.texture && indices == o.indices && vertices.size() == o.vertices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(RenderVertex)) == 0;
}

void SoftwareRenderer::BackendStaticLayer(bool begin) {
    if (begin) {
        // Only a layer drawn onto the bare clear can be shown again from a copy of the pixels.
        if (!_layerCacheOn || _touched || _recording) return;
        _recording = true;
        _layerOps.clear();
        LayerOp clip;
        clip.isClip = clip.hasClip = true;
        clip.clip = Rect{float(_clipX0), float(_clipY0), float(_clipX1 - _clipX0), float(_clipY1 - _clipY0)};
        _layerOps.push_back(std::move(clip));
        return;
    }
    if (!_recording) return;
    _recording = false;
    // How many of this frame's drawings are the last frame's, from the start.
    const bool sameTarget = _cachedWidth == _width && _cachedHeight == _height && _cachedClear == _clearPixel;
    size_t same = 0;
    if (sameTarget) {
        while (same < _layerOps.size() && same < _cachedOps.size() && _layerOps[same] == _cachedOps[same]) ++same;
    }
    auto run = [&](size_t from, size_t to, bool draw) {
        for (size_t i = from; i < to; ++i) {
            const LayerOp& op = _layerOps[i];
            if (op.isClip) {
                ClipNow(op.hasClip ? &op.clip : nullptr);
            } else if (draw) {
                DrawNow(op.vertices.data(), int(op.vertices.size()), op.indices.data(), int(op.indices.size()),
                        op.texture.get());
            }
        }
    };
    if (sameTarget && RedrawChangedRows(same)) {
        if (same < _snapshotOps) {  // the kept prefix no longer begins this frame
            _snapshotOps = 0;
            _snapshot.clear();
        }
        ++_layerHits;
        ++_changedRowFrames;
        _cachedOps.swap(_layerOps);
        _touched = _layerEndedClean = true;
        _layerOps.clear();
        return;
    }
    size_t drawn = 0;
    if (_snapshotOps > 0 && same >= _snapshotOps) {
        // The kept pixels show the first _snapshotOps drawings: copy them instead of drawing them.
        std::copy(_snapshot.begin(), _snapshot.end(), _pixels.begin());
        mutableStats().keptPixels += int64_t(_width) * _height;
        run(0, _snapshotOps, false);  // the clip as those drawings left it
        drawn = _snapshotOps;
        ++_layerHits;
    }
    if (same != _snapshotOps || !sameTarget) {
        // The part that stays the same grew or shrank: keep the pixels at its new end.
        run(drawn, same, true);
        drawn = same;
        _snapshotOps = same;
        if (same > 0) {
            _snapshot = _pixels;
        } else {
            _snapshot.clear();
        }
    }
    run(drawn, _layerOps.size(), true);
    _cachedOps.swap(_layerOps);
    _cachedWidth = _width;
    _cachedHeight = _height;
    _cachedClear = _clearPixel;
    _touched = _layerEndedClean = true;
    _layerOps.clear();
}

void SoftwareRenderer::ClipAsLeftBy(const std::vector<LayerOp>& ops) {
    for (const LayerOp& op : ops) {
        if (op.isClip) ClipNow(op.hasClip ? &op.clip : nullptr);
    }
}

SoftwareRenderer::RowSpan SoftwareRenderer::RowsBetween(float top, float bottom) const {
    // Pixel centres between top and bottom, with a row to spare either side for the rounding to the sub-pixel
    // grid. Clamped to -2 .. height + 2, so adding 3 makes the values positive and truncation their floor.
    const float limit = float(_height) + 2;
    const int first = int(std::clamp(top, -2.0f, limit) + 3.0f) - 3 - 1;
    const int last = int(std::clamp(bottom, -2.0f, limit) + 3.0f) - 3 + 2;  // at least ceil(bottom) + 1
    return {std::max(0, first), std::min(_height - 1, last)};
}

SoftwareRenderer::RowSpan SoftwareRenderer::RowsOf(const LayerOp& op) const {
    float top = std::numeric_limits<float>::infinity(), bottom = -top;
    for (const RenderVertex& v : op.vertices) {
        if (!std::isfinite(v.y)) continue;  // a triangle with such a corner is not drawn
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    if (top > bottom) return {};
    return RowsBetween(top, bottom);
}

int SoftwareRenderer::MarkRows(const LayerOp& op, std::vector<char>& rows) const {
    int marked = 0;
    // Triangle by triangle: one drawing may hold far-apart pieces (sparks batched under one texture).
    const int count = int(op.vertices.size());
    for (size_t t = 0; t + 2 < op.indices.size(); t += 3) {
        const int a = op.indices[t], b = op.indices[t + 1], c = op.indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // not drawn
        const float ya = op.vertices[size_t(a)].y, yb = op.vertices[size_t(b)].y, yc = op.vertices[size_t(c)].y;
        if (!std::isfinite(ya) || !std::isfinite(yb) || !std::isfinite(yc)) continue;
        const RowSpan r = RowsBetween(std::min({ya, yb, yc}), std::max({ya, yb, yc}));
        for (int y = r.first; y <= r.last; ++y) {
            marked += rows[size_t(y)] == 0;
            rows[size_t(y)] = 1;
        }
    }
    return marked;
}

bool SoftwareRenderer::RedrawChangedRows(size_t same) {
    if (!_lastImageValid) return false;
    // Changed rows start from the pixels kept after the unchanged drawings the frame begins with. When those
    // no longer begin the frame, or more have begun it for a while, the frame is drawn the other way, which
    // keeps the pixels at the new end (not at once: a drawing that changes now and then would have them
    // kept again and again).
    constexpr int KEEP_AGAIN_AFTER = 8;
    if (same < _snapshotOps) return false;
    if (same == _snapshotOps) {
        _framesPastKept = 0;
    } else if (++_framesPastKept >= KEEP_AGAIN_AFTER) {
        _framesPastKept = 0;
        return false;
    }
    const size_t start = _snapshotOps;
    const std::vector<LayerOp>& now = _layerOps;
    const std::vector<LayerOp>& before = _cachedOps;
    if (same == now.size() && same == before.size()) {
        // Nothing changed: the last image is this one.
        _pixels.swap(_lastImage);
        mutableStats().keptPixels += int64_t(_width) * _height;
        ClipAsLeftBy(now);
        return true;
    }
    // The drawings that differ lie between the common beginning and the common end of the two lists.
    size_t tail = 0;
    while (tail < now.size() - same && tail < before.size() - same &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    const size_t nowEnd = now.size() - tail, beforeEnd = before.size() - tail;
    std::vector<char> dirty(size_t(_height), 0);
    // Once half the rows changed a full draw is cheaper: the walk stops there (a moving camera changes the
    // first drawing, usually the whole sky).
    int marked = 0;
    auto mark = [&](const LayerOp& op) {
        // A drawing within a few rows marks them all at once; a taller one triangle by triangle (one drawing
        // may hold far-apart pieces, sparks batched under one texture).
        constexpr int COMPACT_ROWS = 96;
        const RowSpan r = RowsOf(op);
        if (r.last - r.first <= COMPACT_ROWS) {
            for (int y = r.first; y <= r.last; ++y) {
                marked += dirty[size_t(y)] == 0;
                dirty[size_t(y)] = 1;
            }
        } else {
            marked += MarkRows(op, dirty);
        }
        return marked * 2 <= _height;
    };
    // Walk both lists together: a drawing found again within a few places is the same one (the ones
    // skipped over came or went); the others changed. Every drawing that is not matched marks its rows, so a
    // row left unmarked is drawn by the same drawings in the same order, under the same clips, as last time.
    constexpr size_t LOOK_AHEAD = 8;
    size_t i = same, j = same;
    while (i < nowEnd || j < beforeEnd) {
        if (i < nowEnd && j < beforeEnd && now[i] == before[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t inserted = 0, removed = 0;  // drawings only this frame has, or only the last one had
        for (size_t k = 1; k <= LOOK_AHEAD && !inserted && !removed; ++k) {
            if (j < beforeEnd && i + k < nowEnd && now[i + k] == before[j]) inserted = k;
            else if (i < nowEnd && j + k < beforeEnd && now[i] == before[j + k]) removed = k;
        }
        if (!inserted && !removed) {
            inserted = i < nowEnd ? 1 : 0;
            removed = j < beforeEnd ? 1 : 0;
        }
        for (size_t end = i + inserted; i < end; ++i) {
            if (now[i].isClip) return false;  // a changed clip changes what every later drawing leaves
            if (!mark(now[i])) return false;
        }
        for (size_t end = j + removed; j < end; ++j) {
            if (before[j].isClip) return false;
            if (!mark(before[j])) return false;
        }
    }
    // Bands of changed rows; a short gap between two is redrawn too rather than walking every drawing again.
    constexpr int JOIN_GAP = 24;
    struct Band {
        int first, last;
    };
    std::vector<Band> bands;
    int dirtyRows = 0;
    for (int y = 0; y < _height; ++y) {
        if (!dirty[size_t(y)]) continue;
        if (!bands.empty() && y - bands.back().last <= JOIN_GAP) {
            dirtyRows += y - bands.back().last;
            bands.back().last = y;
        } else {
            bands.push_back({y, y});
            ++dirtyRows;
        }
    }
    // Drawing again most of the image, or walking every drawing many times, gains nothing over a full draw.
    constexpr size_t MAX_BANDS = 6;
    if (dirtyRows * 2 > _height || bands.size() > MAX_BANDS) return false;
    // The rows that stay are the last image's: it becomes this one (no copy), and the changed rows start
    // again from the kept pixels, or the clear.
    _pixels.swap(_lastImage);
    int dirtyTotal = 0;
    for (const Band& band : bands) dirtyTotal += band.last + 1 - band.first;
    mutableStats().keptPixels += int64_t(_height - dirtyTotal) * _width;
    std::vector<RowSpan> spans(now.size());
    for (size_t k = start; k < now.size(); ++k) {
        if (!now[k].isClip) spans[k] = RowsOf(now[k]);
    }
    // Each band: every drawing after the kept ones that reaches it, clipped to its rows (a row is drawn the
    // same whatever other rows the clip lets through, so these rows come out as a full draw makes them).
    for (const Band& band : bands) {
        const auto rowsBegin = _pixels.begin() + ptrdiff_t(band.first) * _width;
        const auto rowsEnd = _pixels.begin() + ptrdiff_t(band.last + 1) * _width;
        if (start > 0) {
            std::copy(_snapshot.begin() + ptrdiff_t(band.first) * _width,
                      _snapshot.begin() + ptrdiff_t(band.last + 1) * _width, rowsBegin);
            mutableStats().keptPixels += int64_t(band.last + 1 - band.first) * _width;
        } else {
            std::fill(rowsBegin, rowsEnd, _clearPixel);
        }
        auto clipToBand = [&] {
            _clipY0 = std::max(_clipY0, band.first);
            _clipY1 = std::max(_clipY0, std::min(_clipY1, band.last + 1));
        };
        ClipNow(nullptr);
        for (size_t k = 0; k < start; ++k) {
            if (now[k].isClip) ClipNow(now[k].hasClip ? &now[k].clip : nullptr);
        }
        clipToBand();
        for (size_t k = start; k < now.size(); ++k) {
            const LayerOp& op = now[k];
            if (op.isClip) {
                ClipNow(op.hasClip ? &op.clip : nullptr);
                clipToBand();
                continue;
            }
            if (_clipY1 <= _clipY0) continue;
            const RowSpan& r = spans[k];
            if (r.last < band.first || r.first > band.last) continue;
            DrawNow(op.vertices.data(), int(op.vertices.size()), op.indices.data(), int(op.indices.size()),
                    op.texture.get());
        }
    }
    ClipAsLeftBy(now);
    return true;
}

void SoftwareRenderer::BackendClip(const Rect* r) {
    if (_recording) {
        LayerOp op;
        op.isClip = true;
        op.hasClip = r != nullptr;
        if (r) op.clip = *r;
        _layerOps.push_back(std::move(op));
        return;
    }
    ClipNow(r);
}

void SoftwareRenderer::ClipNow(const Rect* r) {
    if (!r) {
        _clipX0 = _clipY0 = 0;
        _clipX1 = _width;
        _clipY1 = _height;
        return;
    }
    _clipX0 = std::clamp(int(std::floor(r->x)), 0, _width);
    _clipY0 = std::clamp(int(std::floor(r->y)), 0, _height);
    _clipX1 = std::clamp(int(std::ceil(r->x + r->width)), _clipX0, _width);
    _clipY1 = std::clamp(int(std::ceil(r->y + r->height)), _clipY0, _height);
}

bool SoftwareRenderer::BackendRead(std::vector<uint8_t>& rgba, Size2i& size) {
    if (_recording) BackendStaticLayer(false);
    size = {_width, _height};
    rgba.resize(size_t(_width) * size_t(_height) * 4);
    for (size_t i = 0; i < _pixels.size(); ++i) {
        Pixel p = _pixels[i];
        uint32_t a = PixelA(p);
        uint8_t* o = &rgba[i * 4];
        if (a == 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
        } else {
            o[0] = uint8_t(std::min<uint32_t>(255, (PixelR(p) * 255 + a / 2) / a));
            o[1] = uint8_t(std::min<uint32_t>(255, (PixelG(p) * 255 + a / 2) / a));
            o[2] = uint8_t(std::min<uint32_t>(255, (PixelB(p) * 255 + a / 2) / a));
            o[3] = uint8_t(a);
        }
    }
    return true;
}

void SoftwareRenderer::BackendDraw(const RenderVertex* v, int vertexCount, const int* idx, int indexCount,
                                   const std::shared_ptr<const TextureLevel>& texture) {
    if (_recording) {
        LayerOp op;
        op.vertices.assign(v, v + vertexCount);
        op.indices.assign(idx, idx + indexCount);
        op.texture = texture;
        _layerOps.push_back(std::move(op));
        return;
    }
    _layerEndedClean = false;  // the image is no longer the layer's alone
    DrawNow(v, vertexCount, idx, indexCount, texture.get());
}

void SoftwareRenderer::DrawNow(const RenderVertex* v, int vertexCount, const int* idx, int indexCount,
                               const TextureLevel* tex) {
    _touched = true;
    if (tex && (tex->width <= 0 || tex->height <= 0)) return;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        // Wholly above or below the clip's rows (with a row to spare for the sub-pixel rounding): no pixel.
        const float top = std::min({v[a].y, v[b].y, v[c].y}), bottom = std::max({v[a].y, v[b].y, v[c].y});
        if (bottom < float(_clipY0) - 1 || top > float(_clipY1) + 1) continue;
        Rasterize(v[a], v[b], v[c], tex);
    }
}

void SoftwareRenderer::Rasterize(const RenderVertex& va, const RenderVertex& vb, const RenderVertex& vc,
                                 const TextureLevel* tex) {
    if (_clipX1 <= _clipX0 || _clipY1 <= _clipY0) return;
    // A corner that is not a number has no place (and would slip past the coordinate clamp into the
    // fixed-point sums): the triangle is not drawn.
    for (const RenderVertex* p : {&va, &vb, &vc}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    }
    const RenderVertex* V[3] = {&va, &vb, &vc};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Fixed(V[i]->x);
        Y[i] = Fixed(V[i]->y);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(V[1], V[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Pixels whose centres (x + 0.5) fall inside the box.
    int px0 = int(std::max<int64_t>(_clipX0, FloorDiv(minX - ONE / 2 + ONE - 1, ONE)));
    int px1 = int(std::min<int64_t>(_clipX1 - 1, FloorDiv(maxX - ONE / 2, ONE)));
    int py0 = int(std::max<int64_t>(_clipY0, FloorDiv(minY - ONE / 2 + ONE - 1, ONE)));
    int py1 = int(std::min<int64_t>(_clipY1 - 1, FloorDiv(maxY - ONE / 2, ONE)));
    if (px0 > px1 || py0 > py1) return;

    // Edge e runs from vertex e to e+1; inside is where every edge function is >= 0. Pixels exactly on an edge
    // belong to one side only (the rule flips with the edge's direction), so shared edges are drawn once.
    int64_t A[3], bias[3];
    for (int e = 0; e < 3; ++e) {
        int n = (e + 1) % 3;
        int64_t dx = X[n] - X[e], dy = Y[n] - Y[e];
        A[e] = -dy * ONE;  // step per pixel in x
        bool owns = dy > 0 || (dy == 0 && dx < 0);
        bias[e] = owns ? 0 : -1;
    }

    // Edge functions at the first row's first pixel centre; each row adds (X[n] - X[e]) * ONE.
    int64_t E0[3], stepY[3];
    {
        const int64_t Py = int64_t(py0) * ONE + ONE / 2, Px = int64_t(px0) * ONE + ONE / 2;
        for (int e = 0; e < 3; ++e) {
            int n = (e + 1) % 3;
            E0[e] = (X[n] - X[e]) * (Py - Y[e]) - (Y[n] - Y[e]) * (Px - X[e]) + bias[e];
            stepY[e] = (X[n] - X[e]) * ONE;
        }
    }
    // A small triangle (a skeleton's joint, a far spark) often covers no pixel centre at all: the few
    // centres in its box are tested with the same edge sums the rows use, before any colour or texel set-up.
    if ((px1 - px0 + 1) * (py1 - py0 + 1) <= SMALL_BOX_CENTRES && !CoversACentre(E0, A, stepY, px1 - px0, py1 - py0)) {
        return;
    }

    // Attribute planes over the snapped positions.
    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = float(X[i]) / ONE;
        fy[i] = float(Y[i]) / ONE;
    }
    float det = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
    [[maybe_unused]] auto plane = [&](float f0, float f1, float f2) {
        Plane p;
        p.dx = ((f1 - f0) * (fy[2] - fy[0]) - (f2 - f0) * (fy[1] - fy[0])) / det;
        p.dy = ((f2 - f0) * (fx[1] - fx[0]) - (f1 - f0) * (fx[2] - fx[0])) / det;
        p.c = f0 - p.dx * fx[0] - p.dy * fy[0];
        return p;
    };
    const bool uniform = V[0]->r == V[1]->r && V[0]->r == V[2]->r && V[0]->g == V[1]->g && V[0]->g == V[2]->g &&
                         V[0]->b == V[1]->b && V[0]->b == V[2]->b && V[0]->a == V[1]->a && V[0]->a == V[2]->a;
    if (uniform && V[0]->a == 0) return;  // nothing to draw
    Plane pr, pg, pb, pa, pu, pv;
    // Up to four planes at once, each the same float operations in the same order as `plane` makes it.
    auto planes = [&](const float f0[4], const float f1[4], const float f2[4], Plane* out[4]) {
#if defined(__SSE2__)
        const __m128 a = _mm_loadu_ps(f0), d1 = _mm_sub_ps(_mm_loadu_ps(f1), a), d2 = _mm_sub_ps(_mm_loadu_ps(f2), a);
        const __m128 d = _mm_set1_ps(det);
        const __m128 dx = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(d1, _mm_set1_ps(fy[2] - fy[0])),
                                                _mm_mul_ps(d2, _mm_set1_ps(fy[1] - fy[0]))), d);
        const __m128 dy = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(d2, _mm_set1_ps(fx[1] - fx[0])),
                                                _mm_mul_ps(d1, _mm_set1_ps(fx[2] - fx[0]))), d);
        const __m128 c = _mm_sub_ps(_mm_sub_ps(a, _mm_mul_ps(dx, _mm_set1_ps(fx[0]))), _mm_mul_ps(dy, _mm_set1_ps(fy[0])));
        alignas(16) float lx[4], ly[4], lc[4];
        _mm_store_ps(lx, dx);
        _mm_store_ps(ly, dy);
        _mm_store_ps(lc, c);
        for (int k = 0; k < 4; ++k) {
            if (out[k]) *out[k] = Plane{lx[k], ly[k], lc[k]};
        }
#else
        for (int k = 0; k < 4; ++k) {
            if (out[k]) *out[k] = plane(f0[k], f1[k], f2[k]);
        }
#endif
    };
    if (!uniform) {
        const float c0[4] = {float(V[0]->r), float(V[0]->g), float(V[0]->b), float(V[0]->a)};
        const float c1[4] = {float(V[1]->r), float(V[1]->g), float(V[1]->b), float(V[1]->a)};
        const float c2[4] = {float(V[2]->r), float(V[2]->g), float(V[2]->b), float(V[2]->a)};
        Plane* out[4] = {&pr, &pg, &pb, &pa};
        planes(c0, c1, c2, out);
    }
    int tw = 0, th = 0;
    if (tex) {
        tw = tex->width;
        th = tex->height;
        const float t0[4] = {V[0]->u * tw - 0.5f, V[0]->v * th - 0.5f, 0, 0};
        const float t1[4] = {V[1]->u * tw - 0.5f, V[1]->v * th - 0.5f, 0, 0};
        const float t2[4] = {V[2]->u * tw - 0.5f, V[2]->v * th - 0.5f, 0, 0};
        Plane* out[4] = {&pu, &pv, nullptr, nullptr};
        planes(t0, t1, t2, out);
    }
    const uint32_t ur = V[0]->r, ug = V[0]->g, ub = V[0]->b, ua = V[0]->a;
    if (uniform && ua == 0) return;

    const bool fast = _fastSpans;
    // The fast edges walk floor(E / |A|) from row to row (E = f * |A| + rem, 0 <= rem < |A|; a row adds
    // stepY = sq * |A| + sr), so no row divides. The span starts at -f of edges with A > 0 (the first pixel
    // where E >= 0) and ends at f of those with A < 0 (the last); an edge with A = 0 keeps E itself.
    struct EdgeWalk {
        int64_t f = 0, rem = 0, d = 0, sq = 0, sr = 0, E = 0;
    };
    EdgeWalk walk[3];
    if (fast) {
        for (int e = 0; e < 3; ++e) {
            EdgeWalk& w = walk[e];
            w.E = E0[e];
            if (A[e] == 0) continue;
            w.d = A[e] > 0 ? A[e] : -A[e];
            const double reciprocal = 1.0 / double(w.d);
            FloorDivide(E0[e], w.d, reciprocal, w.f, w.rem);
            FloorDivide(stepY[e], w.d, reciprocal, w.sq, w.sr);
        }
    }
    // The colour and texel steps along a row are the same on every row.
    auto fixedStep = [](const Plane& p) { return RoundToInt32(p.dx * 65536.0f); };
    int32_t dr = 0, dg = 0, db = 0, da = 0, du = 0, dv = 0;
    if (!uniform) {
        dr = fixedStep(pr); dg = fixedStep(pg); db = fixedStep(pb); da = fixedStep(pa);
    }
    if (tex) {
        du = fixedStep(pu);
        dv = fixedStep(pv);
    }
    const float colourC[4] = {pr.c, pg.c, pb.c, pa.c}, colourDx[4] = {pr.dx, pg.dx, pb.dx, pa.dx},
                colourDy[4] = {pr.dy, pg.dy, pb.dy, pa.dy};
    const float texelC[4] = {pu.c, pv.c, pu.c, pv.c}, texelDx[4] = {pu.dx, pv.dx, pu.dx, pv.dx},
                texelDy[4] = {pu.dy, pv.dy, pu.dy, pv.dy};
    for (int py = py0; py <= py1; ++py) {
        int64_t lo = 0, hi = px1 - px0;
        if (fast) {
            // Without branches (selects): which edges bound the row on which side holds for the whole
            // triangle, but the remainder's carry changes from row to row at random.
            const int64_t widest = hi;
            for (int e = 0; e < 3; ++e) {
                EdgeWalk& w = walk[e];
                lo = std::max(lo, A[e] > 0 ? -w.f : 0);
                hi = std::min(hi, A[e] < 0 ? w.f : (A[e] == 0 && w.E < 0 ? -1 : widest));
                w.E += stepY[e];
                w.f += w.sq;
                w.rem += w.sr;
                const bool carry = w.rem >= w.d;
                w.rem -= carry ? w.d : 0;
                w.f += carry;
            }
        } else {
            const int64_t rowsDown = py - py0;
            for (int e = 0; e < 3; ++e) {
                const int64_t E = E0[e] + rowsDown * stepY[e];
                if (A[e] > 0) {
                    if (E < 0) lo = std::max(lo, (-E + A[e] - 1) / A[e]);
                } else if (A[e] < 0) {
                    if (E < 0) { hi = -1; break; }
                    hi = std::min(hi, E / -A[e]);
                } else if (E < 0) {
                    hi = -1;
                    break;
                }
            }
        }
        if (lo > hi) continue;
        int x0 = px0 + int(lo), x1 = px0 + int(hi);
        mutableStats().pixels += x1 - x0 + 1;
        Pixel* row = _pixels.data() + size_t(py) * size_t(_width);
        float cx = float(x0) + 0.5f, cy = float(py) + 0.5f;
        // Colours step in 16.16 fixed point along the span.
        auto fixedAt = [&](const Plane& p) { return RoundToInt32((p.c + p.dx * cx + p.dy * cy) * 65536.0f); };
        int32_t r = 0, g = 0, b = 0, a = 0, u = 0, v = 0;
        if (!uniform) {
            int32_t c[4];
            if (fast && FixedAt4(colourC, colourDx, colourDy, cx, cy, c)) {
                r = c[0]; g = c[1]; b = c[2]; a = c[3];
            } else {
                r = fixedAt(pr); g = fixedAt(pg); b = fixedAt(pb); a = fixedAt(pa);
            }
        }
        if (tex) {
            int32_t c[4];
            if (fast && FixedAt4(texelC, texelDx, texelDy, cx, cy, c)) {
                u = c[0];
                v = c[1];
            } else {
                u = fixedAt(pu);
                v = fixedAt(pv);
            }
        }
        auto channel = [](int32_t v, uint32_t limit) {
            int32_t c = (v + 32768) >> 16;
            return uint32_t(std::clamp<int32_t>(c, 0, int32_t(limit)));
        };
        if (!tex) {
            if (uniform) {
                if (ua == 255) {
                    Pixel p = PackPixel(uint8_t(ur), uint8_t(ug), uint8_t(ub), 255);
                    std::fill(row + x0, row + x1 + 1, p);
                } else {
                    for (int x = x0; x <= x1; ++x) BlendOver(row[x], ur, ug, ub, ua);
                }
                continue;
            }
            RasterSpans::GradientSpan span{row + x0, x1 - x0 + 1, r, g, b, a, dr, dg, db, da};
            if (fast) {
                RasterSpans::GradientFast(span);
            } else {
                RasterSpans::GradientPlain(span);
            }
            continue;
        }
        // Texel coordinates in 16.16, clamped to the edge texels.
        const int32_t maxU = (tw - 1) << 16, maxV = (th - 1) << 16;
        const Pixel* texels = tex->pixels.data();
        if (uniform) {
            RasterSpans::TexturedSpan span;
            span.row = row + x0;
            span.count = x1 - x0 + 1;
            span.u = u;
            span.v = v;
            span.du = du;
            span.dv = dv;
            span.maxU = maxU;
            span.maxV = maxV;
            span.texels = texels;
            span.width = tw;
            span.height = th;
            span.r = ur;
            span.g = ug;
            span.b = ub;
            span.a = ua;
            span.opaqueTexture = tex->opaque;
            if (fast) {
                RasterSpans::TexturedFast(span);
            } else {
                RasterSpans::TexturedPlain(span);
            }
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            int32_t fu = std::clamp(u, 0, maxU), fv = std::clamp(v, 0, maxV);
            u += du;
            v += dv;
            uint32_t ca = channel(a, 255);
            uint32_t cr = channel(r, ca), cg = channel(g, ca), cb = channel(b, ca);
            r += dr;
            g += dg;
            b += db;
            a += da;
            int ix = fu >> 16, iy = fv >> 16;
            uint32_t wx = uint32_t(fu & 0xFFFF) >> 8, wy = uint32_t(fv & 0xFFFF) >> 8;  // 0..255
            int ix1 = ix + (ix < tw - 1 ? 1 : 0), iy1 = iy + (iy < th - 1 ? 1 : 0);
            const Pixel* r0 = texels + size_t(iy) * tw;
            const Pixel* r1 = texels + size_t(iy1) * tw;
            Pixel t00 = r0[ix], t10 = r0[ix1], t01 = r1[ix], t11 = r1[ix1];
            if ((t00 | t10 | t01 | t11) == 0) continue;  // transparent margin
            // Bilinear on two channels at a time (red/blue and green/alpha lanes of 16 bits).
            auto lerp = [](uint32_t p, uint32_t q, uint32_t w) {
                uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8;
                uint32_t ga = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w) >> 8;
                return (rb & 0x00FF00FF) | ((ga & 0x00FF00FF) << 8);
            };
            Pixel s = lerp(lerp(t00, t10, wx), lerp(t01, t11, wx), wy);
            uint32_t sr = PixelR(s), sg = PixelG(s), sb = PixelB(s), sa = PixelA(s);
            if (!(cr == 255 && cg == 255 && cb == 255 && ca == 255)) {
                auto div255 = [](uint32_t x) {
                    x += 128;
                    return (x + (x >> 8)) >> 8;
                };
                sr = div255(sr * cr);
                sg = div255(sg * cg);
                sb = div255(sb * cb);
                sa = div255(sa * ca);
            }
            BlendOver(row[x], std::min(sr, sa), std::min(sg, sa), std::min(sb, sa), sa);
        }
    }
}

}  // namespace Engine
