/*
 * Turns images, lines and meshes into triangles in output pixels and hands them to the Backend
 * calls in batches. A draw maps its corners through the current transform, picks a texture level,
 * then queues tinted vertices and indices in _verts and _indices. A batch has one texture and one
 * clip, so a change of either, a static layer boundary, a pixel read or a full batch goes through
 * Flush first. Flush restarts vertex numbering, so a shape must call UseTexture and Reserve before
 * it adds its first vertex.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Batches are handed over before they grow past this, keeping memory flat on huge scenes.
constexpr size_t MAX_BATCH_VERTICES = 48000;

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Renderer::Renderer(bool draws) : _draws(draws) {}
Renderer::~Renderer() = default;

void Renderer::BeginFrame(Color clear) {
    if (!_draws) return;
    _stats = {};
    // One default State lies at the bottom of the stack, for PushTransform to copy from;
    // PopTransform leaves it in place however often it is called.
    _stack.assign(1, State{});
    _tints.clear();
    _clips.clear();
    _verts.clear();
    _indices.clear();
    _batchTexture.reset();
    BackendClip(nullptr);
    BackendBegin(clear);
}

void Renderer::EndFrame() {
    if (!_draws) return;
    Flush();
    BackendEnd();
    // Taken after the last Flush, so the final batch is counted.
    _lastStats = _stats;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, Size2i& size) {
    if (!_draws) return false;
    Flush();
    return BackendRead(rgba, size);
}

void Renderer::Flush() {
    // Vertices can be queued without triangles, as when DrawMesh skips every triangle; they are
    // dropped here. _batchTexture outlives a flush, so the next shape with the same texture
    // carries on without another.
    if (_indices.empty()) {
        _verts.clear();
        return;
    }
    BackendDraw(_verts.data(), int(_verts.size()), _indices.data(), int(_indices.size()), _batchTexture);
    ++_stats.drawCalls;
    _stats.triangles += int(_indices.size() / 3);
    _stats.vertices += int(_verts.size());
    _verts.clear();
    _indices.clear();
}

void Renderer::BeginStaticLayer() {
    if (!_draws) return;
    // What is queued so far was drawn before the layer and must reach the backend outside it;
    // EndStaticLayer flushes for the opposite reason.
    Flush();
    BackendStaticLayer(true);
}

void Renderer::EndStaticLayer() {
    if (!_draws) return;
    Flush();
    BackendStaticLayer(false);
}

void Renderer::PushTransform(const Affine2D& m) {
    State s = _stack.back();
    // Works from a copy of the top State, so yUp is inherited; PushAbsoluteTransform replaces both
    // the matrix and yUp.
    s.m = s.m * m;
    _stack.push_back(s);
}

void Renderer::PushAbsoluteTransform(const Affine2D& m, bool yUp) { _stack.push_back({m, yUp}); }

void Renderer::PopTransform() {
    if (_stack.size() > 1) _stack.pop_back();
}

float Renderer::PixelsPerUnit() const {
    const Affine2D& m = CurrentTransform();
    // The square root of the area scale, one factor for both axes: scales of 2 and 8 give sqrt(16)
    // = 4. The absolute value keeps mirrored transforms positive.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Each entry already holds the product of the tints below it, so Tinted reads only the top and
// PopTint needs no division.
void Renderer::PushTint(Color tint) { _tints.push_back(_tints.empty() ? tint : _tints.back() * tint); }
void Renderer::PopTint() {
    if (!_tints.empty()) _tints.pop_back();
}

void Renderer::PushClip(Rect local) {
    if (!_draws) return;
    const Affine2D& m = CurrentTransform();
    // Clips are upright pixel rectangles, so a rotated one becomes the bounding box of its four
    // mapped corners.
    Vec2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.width, local.y}),
                 m.Apply({local.x + local.width, local.y + local.height}), m.Apply({local.x, local.y + local.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Rounded outwards to whole pixels: 10.2..20.5 becomes x = 10, width 11.
    Rect px{std::floor(x0), std::floor(y0), std::ceil(x1) - std::floor(x0), std::ceil(y1) - std::floor(y0)};
    // Stored already narrowed by the outer clip, so the top entry alone is the full clip and
    // PopClip can simply go back to the one below.
    if (!_clips.empty()) px = Intersect(px, _clips.back());
    // Queued triangles belong to the old clip and must be drawn before it changes.
    Flush();
    _clips.push_back(px);
    // The pointer leads into _clips, whose elements may move or go, so each change to _clips is
    // followed by a new BackendClip call.
    BackendClip(&_clips.back());
}

void Renderer::PopClip() {
    if (!_draws || _clips.empty()) return;
    Flush();
    _clips.pop_back();
    BackendClip(_clips.empty() ? nullptr : &_clips.back());
}

Color Renderer::Tinted(Color c) const { return _tints.empty() ? c : c * _tints.back(); }

void Renderer::UseTexture(const std::shared_ptr<const TextureLevel>& level) {
    // Levels are compared by address, and null stands for an untextured batch. The flush comes
    // before the assignment because Flush passes _batchTexture along with the old triangles.
    if (level.get() != _batchTexture.get()) {
        Flush();
        _batchTexture = level;
    }
}

void Renderer::Reserve(int vertices, int indices) {
    // With 47998 vertices queued, a quad's 4 would make 48002, so the batch goes out first. A
    // shape is not split: a mesh above the limit becomes one larger batch.
    if (_verts.size() + size_t(vertices) > MAX_BATCH_VERTICES) Flush();
    _verts.reserve(_verts.size() + vertices);
    _indices.reserve(_indices.size() + indices);
}

// Applies the tint, then premultiplies and rounds to bytes: red 1 at alpha 0.5 gives r = a = 128.
// The min keeps each channel at or below alpha, which premultiplied blending relies on. The
// returned index counts from the start of the current batch and is void after the next Flush.
int Renderer::AddVertex(Vec2 px, Color straight, Vec2 uv) {
    Color c = Tinted(straight);
    float a = std::clamp(c.a, 0.0f, 1.0f);
    auto q = [](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255)); };
    RenderVertex v;
    v.x = px.x;
    v.y = px.y;
    v.a = q(a);
    v.r = std::min(v.a, q(std::clamp(c.r, 0.0f, 1.0f) * a));
    v.g = std::min(v.a, q(std::clamp(c.g, 0.0f, 1.0f) * a));
    v.b = std::min(v.a, q(std::clamp(c.b, 0.0f, 1.0f) * a));
    v.u = uv.x;
    v.v = uv.y;
    _verts.push_back(v);
    return int(_verts.size()) - 1;
}

void Renderer::AddTriangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// ---- Images ----

void Renderer::TexturedQuadPixels(const std::shared_ptr<const TextureLevel>& level, const Vec2 px[4], Color color,
                                  Rect uv) {
    // Both calls may flush, so they come before the first AddVertex; otherwise the indices a to d
    // could point into a batch already sent.
    UseTexture(level);
    Reserve(4, 6);
    // SDL rejects a whole batch when one coordinate strays past 0..1, even by rounding.
    auto c01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float u0 = c01(uv.x), u1 = c01(uv.x + uv.width), v0 = c01(uv.y), v1 = c01(uv.y + uv.height);
    int a = AddVertex(px[0], color, {u0, v0});
    int b = AddVertex(px[1], color, {u1, v0});
    int c = AddVertex(px[2], color, {u1, v1});
    int d = AddVertex(px[3], color, {u0, v1});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Renderer::DrawTextureRegion(const Texture& texture, const Vec2 lc[4], Color color, Rect uv) {
    // A zero uv extent would divide by zero in the scales below.
    if (!texture || uv.width == 0 || uv.height == 0) return;
    const Affine2D& m = CurrentTransform();
    Vec2 p[4] = {m.Apply(lc[0]), m.Apply(lc[1]), m.Apply(lc[2]), m.Apply(lc[3])};
    // Output pixels per texel along each image axis pick the copy to sample.
    float sx = Vec2::Distance(p[0], p[1]) / (texture.width() * std::fabs(uv.width));
    float sy = Vec2::Distance(p[0], p[3]) / (texture.height() * std::fabs(uv.height));
    // A 256-texel-wide image with uv.width 0.5, shown 64 pixels wide, gives sx = 64 / 128 = 0.5.
    // Since uv.width counts the repeats, a tiled image is measured by the size of one tile.
    auto level = texture.LevelFor(sx, sy);
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    const float eps = 1e-4f;
    // Flipped images run from high to low, hence min and max; eps lets coordinates that miss 0..1
    // by rounding still go out as a single quad.
    auto inside = [&](float a, float b) { return std::min(a, b) >= -eps && std::max(a, b) <= 1 + eps; };
    if (inside(u0, u1) && inside(v0, v1)) {
        auto c01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        TexturedQuadPixels(level, p, color, {c01(u0), c01(v0), c01(u1) - c01(u0), c01(v1) - c01(v0)});
        return;
    }
    // Repeating: one quad per whole repeat, each sampling inside 0..1.
    auto cuts = [&](float a, float b) {
        // Fractions of the way from a to b where the coordinate crosses a whole number, with both
        // ends: -0.5 to 1.5 gives 0, 0.25, 0.75, 1. When b < a the crossings are found in falling
        // order, so the list is sorted.
        std::vector<float> t{0};
        float lo = std::min(a, b), hi = std::max(a, b);
        for (float k = std::floor(lo) + 1; k < hi - eps; k += 1) t.push_back((k - a) / (b - a));
        t.push_back(1);
        std::sort(t.begin(), t.end());
        return t;
    };
    auto tu = cuts(u0, u1), tv = cuts(v0, v1);
    if (tu.size() * tv.size() > 4096) return;  // a runaway repeat count would only stall the frame
    auto at = [&](float fu, float fv) {  // bilinear over the (affine) quad
        Vec2 top = Vec2::Lerp(p[0], p[1], fu), bottom = Vec2::Lerp(p[3], p[2], fu);
        return Vec2::Lerp(top, bottom, fv);
    };
    for (size_t j = 0; j + 1 < tv.size(); ++j) {
        for (size_t i = 0; i + 1 < tu.size(); ++i) {
            float fa = tu[i], fb = tu[i + 1], ga = tv[j], gb = tv[j + 1];
            float ua = u0 + (u1 - u0) * fa, ub = u0 + (u1 - u0) * fb;
            float va = v0 + (v1 - v0) * ga, vb = v0 + (v1 - v0) * gb;
            // The middle of a piece tells which repeat it lies in, where an end could round to the
            // neighbour: 1..2 has middle 1.5, so 1 is subtracted and it samples 0..1. A flipped
            // piece 2..1 likewise becomes 1..0.
            float ku = std::floor((ua + ub) * 0.5f), kv = std::floor((va + vb) * 0.5f);
            Vec2 q[4] = {at(fa, ga), at(fb, ga), at(fb, gb), at(fa, gb)};
            TexturedQuadPixels(level, q, color, {ua - ku, va - kv, ub - ua, vb - va});
        }
    }
}

void Renderer::DrawTexture(const Texture& texture, Rect dst, const TextureDrawOptions& o) {
    if (!_draws || !texture) return;
    // Corners start at the image's top edge, which is the larger y when y points up.
    float top = yUp() ? dst.y + dst.height : dst.y;
    float bottom = yUp() ? dst.y : dst.y + dst.height;
    Vec2 c[4] = {{dst.x, top}, {dst.x + dst.width, top}, {dst.x + dst.width, bottom}, {dst.x, bottom}};
    if (o.rotation != 0) {
        // The pivot is a fraction of dst from its x, y corner, so pivot.y = 0 is the bottom edge
        // when y points up and the top edge when it points down.
        Vec2 pivot{dst.x + o.pivot.x * dst.width, dst.y + o.pivot.y * dst.height};
        for (auto& p : c) p = pivot + (p - pivot).Rotated(o.rotation);
    }
    Rect uv = o.uv;
    // A flip starts at the far edge with a negative extent: {0, 0, 1, 1} becomes {1, 0, -1, 1},
    // and u runs from 1 to 0.
    if (o.flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    if (o.flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    DrawTextureRegion(texture, c, o.color, uv);
}

void Renderer::DrawTextureQuad(const Texture& texture, const Vec2 corners[4], Color color, Rect uv) {
    if (!_draws || !texture) return;
    DrawTextureRegion(texture, corners, color, uv);
}

void Renderer::DrawNineSlice(const Texture& texture, Rect dst, Insets src, Insets border, Color color, bool flipX,
                             bool flipY) {
    if (!_draws || !texture) return;
    // Borders that do not fit shrink together, as a button squeezed below its corner size would.
    float sx = border.left + border.right > dst.width && border.left + border.right > 0
                   ? dst.width / (border.left + border.right) : 1.0f;
    float sy = border.top + border.bottom > dst.height && border.top + border.bottom > 0
                   ? dst.height / (border.top + border.bottom) : 1.0f;
    // Borders of 20 and 20 in a width of 30 get sx = 0.75 and become 15 each; the middle column is
    // then empty and the loop skips it.
    float l = border.left * sx, r = border.right * sx, t = border.top * sy, b = border.bottom * sy;
    float xs[4] = {dst.x, dst.x + l, dst.x + dst.width - r, dst.x + dst.width};
    // Rows from the image's top edge downwards.
    float ys[4];
    if (yUp()) {
        float top = dst.y + dst.height;
        ys[0] = top; ys[1] = top - t; ys[2] = dst.y + b; ys[3] = dst.y;
    } else {
        ys[0] = dst.y; ys[1] = dst.y + t; ys[2] = dst.y + dst.height - b; ys[3] = dst.y + dst.height;
    }
    // src holds fractions of the image, while border is in the units of dst, so corners can be
    // drawn at a size unrelated to their texels.
    float us[4] = {0, src.left, 1 - src.right, 1};
    float vs[4] = {0, src.top, 1 - src.bottom, 1};
    float cx = dst.x + dst.width * 0.5f, cy = dst.y + dst.height * 0.5f;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(xs[i + 1] - xs[i]) < 1e-6f || std::fabs(ys[j + 1] - ys[j]) < 1e-6f) continue;
            // Source insets that meet or overlap leave no middle to sample: left 0.6 and right 0.6
            // give 0, 0.6, 0.4, 1, and only the outer columns are drawn.
            if (us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) continue;
            Vec2 q[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            for (auto& p : q) {
                // Mirrors positions about the centre of dst instead of the uv, so each border
                // keeps its own thickness on its new side: in 0..100, x = 10 moves to 90.
                if (flipX) p.x = 2 * cx - p.x;
                if (flipY) p.y = 2 * cy - p.y;
            }
            DrawTextureRegion(texture, q, color, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
    }
}

void Renderer::DrawTiled(const Texture& texture, Rect dst, Vec2 tile, Color color, Vec2 anchor, bool flipX,
                         bool flipY) {
    if (!_draws || !texture || tile.x <= 0 || tile.y <= 0) return;
    // The anchor is measured from the image's top-left corner of dst; v grows down the image.
    float top = yUp() ? dst.y + dst.height : dst.y;
    float bottom = yUp() ? dst.y : dst.y + dst.height;
    float ax = dst.x + anchor.x * dst.width;
    float down = yUp() ? -1.0f : 1.0f;
    float ay = top + down * anchor.y * dst.height;
    // Texture coordinates are distances from the anchor in tiles, so a tile corner falls on the
    // anchor: width 100, tile 40 and anchor.x 0.5 give u from -1.25 to 1.25. DrawTextureRegion
    // cuts the repeats.
    float u0 = (dst.x - ax) / tile.x, u1 = (dst.x + dst.width - ax) / tile.x;
    float vTop = (top - ay) * down / tile.y, vBottom = (bottom - ay) * down / tile.y;
    TextureDrawOptions o;
    o.color = color;
    o.uv = {u0, vTop, u1 - u0, vBottom - vTop};
    o.flipX = flipX;
    o.flipY = flipY;
    DrawTexture(texture, dst, o);
}

void Renderer::DrawTexturedLine(const Texture& texture, const std::vector<Vec2>& pts, float width, Color color,
                                float tileLength, float uOffset) {
    if (!_draws || !texture || pts.size() < 2 || width <= 0) return;
    const Affine2D& m = CurrentTransform();
    std::vector<Vec2> local, px;
    for (const Vec2& p : pts) {
        Vec2 q = m.Apply(p);
        // Points that fall on the last kept pixel position would give a segment without direction.
        // local and px skip the same points, so their indices stay matched.
        if (!px.empty() && Vec2::Distance(q, px.back()) < 1e-3f) continue;
        local.push_back(p);
        px.push_back(q);
    }
    size_t n = px.size();
    if (n < 2) return;
    float halfPx = width * PixelsPerUnit() * 0.5f;
    std::vector<Vec2> normals(n);
    std::vector<float> scales(n, 1.0f);
    auto segNormal = [&](size_t i) {
        Vec2 d = (px[i + 1] - px[i]).Normalized();
        return Vec2{-d.y, d.x};
    };
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) normals[i] = segNormal(0);
        else if (i == n - 1) normals[i] = segNormal(n - 2);
        else {
            Vec2 na = segNormal(i - 1), nb = segNormal(i);
            Vec2 mid = (na + nb).Normalized();
            // Where the line doubles back the two normals cancel, so the next segment's normal is
            // used.
            if (mid.SqrLength() < 1e-6f) mid = nb;
            normals[i] = mid;
            // Lengthens the joint so the line keeps its width round a bend: a right angle has a
            // dot product of 0.707 and scale 1.41. The floor of 0.5 limits sharp spikes to twice
            // the half width.
            scales[i] = 1.0f / std::max(0.5f, Vec2::Dot(mid, nb));
        }
    }
    float lengthPx = 0;
    for (size_t i = 0; i + 1 < n; ++i) lengthPx += Vec2::Distance(px[i], px[i + 1]);
    float lengthLocal = 0;
    for (size_t i = 0; i + 1 < n; ++i) lengthLocal += Vec2::Distance(local[i], local[i + 1]);
    // A tileLength of zero or less falls back to the line's width. The lower bounds keep this
    // division and the one in LevelFor's argument away from zero.
    float repeats = std::max(lengthLocal / std::max(tileLength > 1e-5f ? tileLength : width, 1e-5f), 1e-3f);
    auto level = texture.LevelFor(lengthPx / (repeats * texture.width()), 2 * halfPx / texture.height());
    tileLength = tileLength > 1e-5f ? tileLength : width;
    float dist = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        float segLen = Vec2::Distance(local[i], local[i + 1]);
        // Distance is measured in local units, so the pattern keeps its place on the line when the
        // view is zoomed; dist carries it on from one segment to the next.
        float ua = dist / tileLength + uOffset, ub = (dist + segLen) / tileLength + uOffset;
        dist += segLen;
        // Neighbouring segments use the same normal and scale at their shared point, so their
        // edges meet without a gap.
        Vec2 la = px[i] + normals[i] * (halfPx * scales[i]), ra = px[i] - normals[i] * (halfPx * scales[i]);
        Vec2 lb = px[i + 1] + normals[i + 1] * (halfPx * scales[i + 1]);
        Vec2 rb = px[i + 1] - normals[i + 1] * (halfPx * scales[i + 1]);
        std::vector<float> cuts{0};
        // Cuts at whole u as DrawTextureRegion does; u rises along the line, so no sort is needed.
        for (float k = std::floor(ua) + 1; k < ub - 1e-5f; k += 1) cuts.push_back((k - ua) / (ub - ua));
        cuts.push_back(1);
        if (cuts.size() > 4096) return;
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            float fa = cuts[c], fb = cuts[c + 1];
            float u = ua + (ub - ua) * fa, w = ua + (ub - ua) * fb;
            float k = std::floor((u + w) * 0.5f);
            Vec2 q[4] = {Vec2::Lerp(la, lb, fa), Vec2::Lerp(la, lb, fb), Vec2::Lerp(ra, rb, fb), Vec2::Lerp(ra, rb, fa)};
            TexturedQuadPixels(level, q, color, {u - k, 0, w - u, 1});
        }
    }
}

void Renderer::DrawMesh(const std::vector<MeshVertex>& vertices, const std::vector<int>& indices,
                        const Texture* texture) {
    if (!_draws || vertices.empty() || indices.size() < 3) return;
    const Affine2D& m = CurrentTransform();
    // Stays null for a mesh without a texture, which UseTexture takes as an untextured batch.
    std::shared_ptr<const TextureLevel> level;
    if (texture && *texture) {
        // Shrink factor from the mesh's overall footprint: output area per texel area.
        float minX = 1e30f, maxX = -1e30f, minU = 1e30f, maxU = -1e30f;
        for (auto& v : vertices) {
            Vec2 p = m.Apply(v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minU = std::min(minU, v.uv.x);
            maxU = std::max(maxU, v.uv.x);
        }
        // Measured along x and u only: 128 pixels across u 0..0.5 of a 512-texel width give 128 /
        // 256 = 0.5. A mesh with no spread in u counts as full size.
        float texels = (maxU - minU) * texture->width();
        level = texture->LevelFor(texels > 0 ? (maxX - minX) / texels : 1.0f);
    }
    UseTexture(level);
    Reserve(int(vertices.size()), int(indices.size()));
    // Read after UseTexture and Reserve, as either may empty _verts. It shifts the mesh's own
    // indices to their place in the batch.
    int base = int(_verts.size());
    for (auto& v : vertices)
        AddVertex(m.Apply(v.position), v.color, {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        int n = int(vertices.size());
        // Drops just the triangle with an index out of range; one or two indices left over at the
        // end are ignored by the loop.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        AddTriangle(base + a, base + b, base + c);
    }
}

}  // namespace Engine
