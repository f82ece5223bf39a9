/*
 * Draws a sprite, or a plain colour when there is none, as a whole picture, a nine-slice, tiles or
 * a partial fill. Draw settles the colour, the aspect-fitted rectangle and the texture, then
 * branches on the image type. Radial fills go to DrawRadial, which cuts a textured wedge out of
 * the rectangle as a triangle fan. The sprite lookup is cached per image by name, while grey
 * copies of textures are shared by all images.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// The rectangle's edge seen from its centre at an angle (degrees, y up).
Vec2 EdgePoint(const Rect& r, float degrees) {
    // The distance t is where the ray first meets an edge. In a 100 by 40 rectangle at 45 degrees
    // the side would be met at 70.7 and the top at 28.3, so the point lies (20, 20) from the
    // centre.
    Vec2 c = r.Center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float a = degrees * DEG2RAD;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    // The tests avoid dividing by almost zero on rays along an axis. Sine and cosine are never
    // both that small, so the starting value of t gets replaced.
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

// The part of a rectangle swept from `start` through `sweep` degrees about its centre: the centre, then the
// boundary points in sweep order (corners included, so the wedge follows the edges exactly).
std::vector<Vec2> Wedge(const Rect& r, float start, float sweep) {
    std::vector<float> angles{start, start + sweep};
    // The angle of the top right corner, about 21.8 degrees for 100 by 40; the other three follow
    // by symmetry.
    float corner = std::atan2(r.height, r.width) * RAD2DEG;
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (float base : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // A sweep can run below 0 or past 360 degrees, so each corner is also tried whole turns
        // away. From -90, a full clockwise sweep ends at -450.
        for (float k = -720; k <= 720; k += 360) {
            // The comparison is strict because both ends are already in the list; a corner lying
            // on one would otherwise appear twice.
            float a = base + k;
            if (a > lo && a < hi) angles.push_back(a);
        }
    }
    std::sort(angles.begin(), angles.end());
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    std::vector<Vec2> pts{r.Center()};
    for (float a : angles) pts.push_back(EdgePoint(r, a));
    return pts;
}

// Angles grow counter-clockwise with y up.
float RadialStart(int origin) {
    switch (origin) {
        case Image::RADIAL_ORIGIN_RIGHT: return 0;
        case Image::RADIAL_ORIGIN_TOP: return 90;
        case Image::RADIAL_ORIGIN_LEFT: return 180;
        default: return -90;  // bottom
    }
}

Insets ScaledBorder(const Sprite& s, float multiplier, const Rect& r) {
    // Border widths are scaled by the same factor as NativeSize, so corners keep their proportion
    // to the sprite.
    const Insets& b = s.info().border;
    float k = Image::SPRITE_UNITS * multiplier;
    Insets out{b.left * k, b.top * k, b.right * k, b.bottom * k};
    // A rectangle smaller than its corners shrinks them in proportion rather than overlapping them.
    float sx = out.left + out.right, sy = out.top + out.bottom;
    // Both sides shrink by one factor: borders of 30 and 30 in a width of 40 become 20 and 20. The
    // two axes are handled separately.
    if (sx > r.width && sx > 0) {
        out.left *= r.width / sx;
        out.right *= r.width / sx;
    }
    if (sy > r.height && sy > 0) {
        out.top *= r.height / sy;
        out.bottom *= r.height / sy;
    }
    return out;
}

bool HasBorder(const Sprite& s) {
    const Insets& b = s.info().border;
    return b.left > 0 || b.right > 0 || b.top > 0 || b.bottom > 0;
}

}  // namespace

std::string Image::TypeName() const { return "Image"; }

const Sprite* Image::GetSprite() const {
    if (sprite.empty()) return nullptr;
    // A failed lookup is not remembered: while the result is null, Sprites is asked again on the
    // next call, so a sprite that becomes available later is found.
    if (_cachedName != sprite || !_cached) {
        _cachedName = sprite;
        _cached = Sprites::Get(sprite);
    }
    return _cached;
}

Vec2 Image::NativeSize() const {
    const Sprite* s = GetSprite();
    return s ? s->info().size * (SPRITE_UNITS * pixelsPerUnitMultiplier) : Vec2{};
}

void Image::SetNativeSize() {
    Vec2 n = NativeSize();
    // Without a sprite the native size is zero, and the rectangle is left as it was.
    if (n.x <= 0 || n.y <= 0) return;
    RectTransform& rt = rectTransform();
    // Bringing the anchors together makes sizeDelta the full size; with spread anchors it would be
    // added to the span between them.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = n;
}

Rect Image::DrawRect(const Rect& r) const {
    const Sprite* s = GetSprite();
    // Sliced and tiled images fill the whole rectangle even with preserveAspect set.
    if (!preserveAspect || !s || (type != ImageType::Simple && type != ImageType::Filled)) return r;
    Vec2 n = s->info().size;
    if (n.x <= 0 || n.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = n.x / n.y;
    float w = r.width, h = r.height;
    // The side that is too long gives way and the result is centred. A 200 by 100 sprite in a 100
    // by 100 rectangle has aspect 2, so it becomes 100 by 50 with 25 free above and below.
    if (w / h > aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

Color Image::Grayscale(Color c) {
    // The weights add up to 1, so white stays white and greys keep their brightness.
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// Converts a texture's full level once and keeps the result under the texture's id. The reference
// points into the cache, which is emptied when it has grown past 128 entries, so use it at once
// and don't store it.
const Texture& Image::GrayscaleOf(const Texture& texture) {
    static std::map<uint64_t, Texture> cache;
    static const Texture none;
    if (!texture) return none;
    auto it = cache.find(texture.id());
    if (it != cache.end()) return it->second;
    if (cache.size() > 128) cache.clear();
    const TextureLevel& full = texture.Full();
    std::vector<Pixel> px(full.pixels.size());
    for (size_t i = 0; i < px.size(); ++i) {
        Pixel p = full.pixels[i];
        // Premultiplied channels stay premultiplied under a weighted sum.
        int l = int(std::lround(0.299f * PixelR(p) + 0.587f * PixelG(p) + 0.114f * PixelB(p)));
        // A premultiplied channel may not exceed its alpha, hence the upper limit.
        uint8_t v = uint8_t(std::clamp(l, 0, int(PixelA(p))));
        px[i] = PackPixel(v, v, v, PixelA(p));
    }
    return cache[texture.id()] = Texture::FromPremultiplied(full.width, full.height, std::move(px));
}

void Image::DrawRadial(UIDrawContext& ctx, const Rect& r, const Texture* texture, Color c) const {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    float start = RadialStart(fillOrigin);
    // Clockwise is negative because angles grow counter-clockwise. A quarter filled clockwise from
    // the top starts at 90 and sweeps -90, ending at the right.
    float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    Renderer& rd = ctx.renderer;
    if (!texture) {
        // A solid radial fill is a pie of the inscribed circle: a countdown ring without any artwork.
        float radius = std::min(r.width, r.height) * 0.5f;
        if (amount >= 1) {
            rd.FillCircle(r.Center(), radius, c);
        } else {
            // The smaller angle goes first whichever way the fill runs.
            rd.FillPie(r.Center(), radius, std::min(start, start + sweep), std::max(start, start + sweep), c);
        }
        return;
    }
    // A full turn covers the whole rectangle, so no wedge is needed.
    if (amount >= 1) {
        TextureDrawOptions o;
        o.color = c;
        rd.DrawTexture(*texture, r, o);
        return;
    }
    std::vector<Vec2> pts = Wedge(r, start, sweep);
    std::vector<MeshVertex> verts;
    verts.reserve(pts.size());
    for (Vec2 p : pts) {
        // Draw has already returned for an empty rectangle, so neither division is by zero.
        // Texture coordinates follow the position in the rectangle, so the wedge uncovers the
        // picture without distorting it.
        float u = (p.x - r.x) / r.width;
        float v = 1 - (p.y - r.y) / r.height;  // v = 0 at the image's top, which is the rectangle's max y
        verts.push_back({p, c, {u, v}});
    }
    std::vector<int> idx;
    // Point 0 is the centre and all triangles share it. The quarter from the top of a 100 by 40
    // rectangle gives the centre, top middle, top right corner and right middle, hence triangles 0
    // 1 2 and 0 2 3.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(int(i));
        idx.push_back(int(i + 1));
    }
    rd.DrawMesh(verts, idx, texture);
}

void Image::Draw(UIDrawContext& ctx) {
    Color c = DrawColor();
    if (c.a <= 0) return;
    if (grayscale) c = Grayscale(c);
    Rect r = DrawRect(ctx.rect);
    if (r.width <= 0 || r.height <= 0) return;
    Renderer& rd = ctx.renderer;
    const Sprite* s = GetSprite();
    const Texture* tex = nullptr;
    if (s) {
        tex = &s->texture();
        if (grayscale) tex = &GrayscaleOf(*tex);
        // A sprite with an empty texture draws nothing; falling through would not give the plain
        // colour, which is for images without a sprite.
        if (!*tex) return;
    }

    if (type == ImageType::Filled) {
        float amount = Mathf::Clamp01(fillAmount);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            DrawRadial(ctx, r, tex, c);
            return;
        }
        // The target and the texture area shrink together, so the picture is cut off and not
        // squeezed.
        Rect dst = r;
        Rect uv{0, 0, 1, 1};
        if (fillMethod == FillMethod::Horizontal) {
            // At 0.3 of a width of 200 the bar is 60 wide. Filled from the right, it starts 140 in
            // and takes the texture from 0.7 on.
            dst.width = r.width * amount;
            uv.width = amount;
            if (fillOrigin == FILL_ORIGIN_RIGHT) {
                dst.x = r.x + r.width - dst.width;
                uv.x = 1 - amount;
            }
        } else {
            dst.height = r.height * amount;
            uv.height = amount;
            // Local y points up while v runs down from the image's top, so a fill from the top
            // moves the rectangle and one from the bottom moves the texture area.
            if (fillOrigin == FILL_ORIGIN_TOP) {
                dst.y = r.y + r.height - dst.height;
            } else {
                uv.y = 1 - amount;  // the image's lower part
            }
        }
        if (!tex) {
            rd.FillRect(dst, c);
        } else if (HasBorder(*s)) {
            // A sliced bar keeps its rounded ends: drawn whole, cut at the fill edge.
            rd.PushClip(dst);
            rd.DrawNineSlice(*tex, r, s->uvBorder(), ScaledBorder(*s, pixelsPerUnitMultiplier, r), c);
            rd.PopClip();
        } else {
            TextureDrawOptions o;
            o.color = c;
            o.uv = uv;
            rd.DrawTexture(*tex, dst, o);
        }
        return;
    }

    if (!tex) {
        rd.FillRect(r, c);
        return;
    }
    switch (type) {
        case ImageType::Sliced:
            rd.DrawNineSlice(*tex, r, s->uvBorder(), ScaledBorder(*s, pixelsPerUnitMultiplier, r), c);
            break;
        case ImageType::Tiled: {
            Vec2 tile = s->info().size * (SPRITE_UNITS * pixelsPerUnitMultiplier);
            // Tiles this small are skipped, as covering the rectangle would take a huge number of
            // them.
            if (tile.x <= 0.5f || tile.y <= 0.5f) break;
            rd.DrawTiled(*tex, r, tile, c);
            break;
        }
        // Simple images end up here, as does any type value without a case of its own.
        default: {
            TextureDrawOptions o;
            o.color = c;
            rd.DrawTexture(*tex, r, o);
            break;
        }
    }
}

// Ties the names used in content to the fields and methods. The numbers given for the enum names
// have to match the enumerators' values, or content would select a different mode.
TWINROLL_COMPONENT(Image, "Image") {
    EnumNames<ImageType>::Set({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    EnumNames<FillMethod>::Set({{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    Graphic::RegisterGraphicFields<Image>(r);
    r.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in content
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("grayscale", &Image::grayscale)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetGrayscale", &Image::SetGrayscale)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace Engine
