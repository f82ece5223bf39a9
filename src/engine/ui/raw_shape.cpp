/*
 * Draws and hit-tests one vector shape in the element's local rectangle, y up. Draw settles a
 * corner radius and a fade factor once, then paints back to front: shadow, fill, outline. Each
 * layer picks the ellipse, rounded or plain primitive by the same test, so the three keep matching
 * silhouettes.
 */
#include "engine/ui/raw_shape.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"

namespace Engine {

std::string RawShape::TypeName() const { return "RawShape"; }

// An ellipse is tested by scaling the point to a unit circle. In a 200 by 100 rectangle, a point
// (90, 40) from the centre becomes (0.9, 0.8); 0.81 + 0.64 exceeds 1, so it misses although the
// rectangle contains it. Other shapes accept their whole rectangle, corners included.
bool RawShape::IsRaycastLocationValid(Vec2 local, const Rect& r) const {
    if (shape != RawShapeType::Ellipse) return r.Contains(local);
    if (r.width <= 0 || r.height <= 0) return false;
    Vec2 c = r.Center();
    float dx = (local.x - c.x) / (r.width * 0.5f), dy = (local.y - c.y) / (r.height * 0.5f);
    return dx * dx + dy * dy <= 1;
}

void RawShape::Draw(UIDrawContext& ctx) {
    const Rect& r = ctx.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Color c = DrawColor();
    if (c.a <= 0 && (!shadow || shadowColor.a <= 0)) return;
    Renderer& rd = ctx.renderer;
    // With color.a 0.8 and a drawn alpha of 0.4 this is 0.5, so a shadow alpha of 0.3 becomes
    // 0.15. The floor avoids dividing by zero.
    float fade = c.a / std::max(color.a, 1e-4f);  // tint and fade alpha, applied to shadow and outline too

    float radius = 0;
    // Capped at half the shorter side: a 100 by 40 rectangle with cornerRadius 24 gets 20.
    if (shape == RawShapeType::RoundedRectangle) radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    if (shape == RawShapeType::Capsule) radius = std::min(r.width, r.height) * 0.5f;
    const bool ellipse = shape == RawShapeType::Ellipse;
    const Vec2 centre = r.Center();
    const Vec2 radii{r.width * 0.5f, r.height * 0.5f};

    if (shadow && shadowColor.a > 0) {
        Color sc = shadowColor.WithAlpha(shadowColor.a * fade);
        Rect sr{r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        if (ellipse) {
            rd.FillShadowEllipse(sr.Center(), radii, shadowBlur, sc);
        } else {
            rd.FillShadowRect(sr, radius, shadowBlur, sc);
        }
    }
    if (fill && c.a > 0) {
        Paint paint(c);
        if (gradient) {
            // The bottom colour needs the tint and fade applied here, or that end would stay
            // unfaded while the top faded.
            Color g = gradientColor * tint();
            g.a *= fadeAlpha();
            paint = Paint::Linear({0, r.y + r.height}, {0, r.y}, c, g);
        }
        if (ellipse) {
            rd.FillEllipse(centre, radii, paint);
        } else if (radius > 0) {
            rd.FillRoundedRect(r, radius, paint);
        } else {
            rd.FillRect(r, paint);
        }
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color oc = outlineColor.WithAlpha(outlineColor.a * fade);
        float h = outlineWidth * 0.5f;  // the stroke stays inside the rectangle
        // The path is inset by half the width: a 100 wide shape with a 4 wide outline is stroked
        // along a 96 wide path. The corner radius shrinks by the same half, keeping the arcs
        // concentric; the zero floors cover outlines wider than the shape.
        Rect in{r.x + h, r.y + h, std::max(0.0f, r.width - outlineWidth), std::max(0.0f, r.height - outlineWidth)};
        if (ellipse) {
            rd.StrokeEllipse(centre, {std::max(0.0f, radii.x - h), std::max(0.0f, radii.y - h)}, outlineWidth, oc);
        } else if (radius > 0) {
            rd.StrokeRoundedRect(in, std::max(0.0f, radius - h), outlineWidth, oc);
        } else {
            rd.StrokeRect(in, outlineWidth, oc);
        }
    }
}

TWINROLL_COMPONENT(RawShape, "RawShape") {
    EnumNames<RawShapeType>::Set({{"Rectangle", 0}, {"RoundedRectangle", 1}, {"Ellipse", 2}, {"Capsule", 3}});
    Graphic::RegisterGraphicFields<RawShape>(r);
    r.Field("shape", &RawShape::shape)
        .Field("cornerRadius", &RawShape::cornerRadius)
        .Field("gradient", &RawShape::gradient)
        .Field("gradientColor", &RawShape::gradientColor)
        .Field("fill", &RawShape::fill)
        .Field("outlineWidth", &RawShape::outlineWidth)
        .Field("outlineColor", &RawShape::outlineColor)
        .Field("shadow", &RawShape::shadow)
        .Field("shadowOffset", &RawShape::shadowOffset)
        .Field("shadowBlur", &RawShape::shadowBlur)
        .Field("shadowColor", &RawShape::shadowColor);
}

}  // namespace Engine
