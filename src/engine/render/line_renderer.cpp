/*
 * Draws a list of points as a thick line, layering a glow under a textured, single-colour or
 * gradient body. Update advances the texture offset that Draw passes on, and WorldBounds gives the
 * renderer a padded box for culling. With useWorldSpace off, Draw and WorldBounds both apply the
 * object's matrix, so they must stay in step.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/sprites.h"

namespace Engine {

void LineRenderer::SetPosition(int index, Vec2 p) {
    if (index < 0) return;
    // An index past the end grows the list, filling any gap with default points.
    if (size_t(index) >= points.size()) points.resize(size_t(index) + 1);
    points[size_t(index)] = p;
}

void LineRenderer::Update() {
    if (scrollSpeed == 0) return;
    _scroll -= scrollSpeed * Time::deltaTime();
    // Taking off the floor wraps the offset into one repeat for either scroll direction: -0.2 has
    // floor -1 and becomes 0.8.
    _scroll -= std::floor(_scroll);
}

void LineRenderer::Draw(Renderer& r, const Camera&) {
    if (points.size() < 2 || width <= 0) return;
    std::vector<Vec2> pts = points;
    if (loop) pts.push_back(points.front());
    if (!useWorldSpace) r.PushTransform(transform().WorldMatrix());
    LineCap cap = roundCaps ? LineCap::Round : LineCap::Butt;
    if (glowWidth > width && glowColor.a > 0) {
        // Three widening, fading passes read as a soft halo.
        for (int i = 3; i >= 1; --i) {
            // Widest first, so the narrower, stronger passes land on top. With width 0.1 and
            // glowWidth 0.4 the passes are 0.4, 0.3 and 0.2 wide, at 0.15, 0.225 and 0.45 of the
            // glow's alpha.
            float w = width + (glowWidth - width) * float(i) / 3.0f;
            Color c = glowColor;
            c.a *= 0.45f / float(i);
            r.DrawPolyline(pts, w, c, LineCap::Round, false);
        }
    }
    const Sprite* sprite = texture.empty() ? nullptr : Sprites::Get(texture);
    // A texture name that finds no sprite falls back to the plain line. A textured line is tinted
    // by startColor alone.
    if (sprite) {
        Color tint = startColor;
        r.DrawTexturedLine(sprite->texture(), pts, width, tint, textureLength, _scroll);
    } else if (startColor == endColor) {
        r.DrawPolyline(pts, width, startColor, cap, false);
    } else {
        r.DrawPolyline(pts, width, startColor, endColor, cap);
    }
    if (!useWorldSpace) r.PopTransform();
}

bool LineRenderer::WorldBounds(Rect& out) const {
    if (points.empty()) return false;
    Affine2D m = useWorldSpace ? Affine2D{} : transform().WorldMatrix();
    Vec2 p0 = m.Apply(points[0]);
    float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
    for (auto& lp : points) {
        Vec2 p = m.Apply(lp);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    float pad = std::max(width, glowWidth);
    // World points are already transformed but the padding is not, so it is scaled by the larger
    // coefficient sum: 2 for a plain scale of 2, about 1.41 for a 45 degree turn.
    if (!useWorldSpace) pad *= std::max(std::fabs(m.a) + std::fabs(m.c), std::fabs(m.b) + std::fabs(m.d));
    out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
    return true;
}

// "color" has no member of its own; its setter writes both startColor and endColor.
TWINROLL_COMPONENT(LineRenderer, "LineRenderer") {
    Drawable::RegisterDrawableFields(r);
    r.Field("points", &LineRenderer::points)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Setter<Color>("color", [](LineRenderer& l, const Color& c) { l.SetColor(c); })
        .Field("roundCaps", &LineRenderer::roundCaps)
        .Field("loop", &LineRenderer::loop)
        .Field("texture", &LineRenderer::texture)
        .Field("textureLength", &LineRenderer::textureLength)
        .Field("scrollSpeed", &LineRenderer::scrollSpeed)
        .Field("glowWidth", &LineRenderer::glowWidth)
        .Field("glowColor", &LineRenderer::glowColor);
}

}  // namespace Engine
