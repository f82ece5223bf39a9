/*
 * Draws one vector shape in the object's local space and reports the world box it covers. Draw
 * pushes a transform and calls DrawShape up to twice, first for the shadow and then for the shape
 * itself, so the shadow lies underneath. DrawShape derives its geometry from size, offset and
 * points on each call and keeps no state between them. The registration at the end ties the fields
 * and enum names to the component registry.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"

namespace Engine {

// Works in local units, so the caller must have pushed the transform. The shadow pass returns
// early and looks at neither fill nor outline, so a shape with fill off still casts a solid
// shape's shadow.
void ShapeRenderer::DrawShape(Renderer& r, bool asShadow) const {
    Vec2 h = size * 0.5f;
    Rect box{offset.x - h.x, offset.y - h.y, size.x, size.y};
    // A capsule is a segment with round caps of half the shorter side. Size 4 x 1 gives radius 0.5
    // and cap centres at -1.5 and 1.5 from the offset, so the total length stays 4. Equal sides
    // put both centres on the offset, which makes a circle.
    float capR = std::min(h.x, h.y);
    Vec2 capA = size.x >= size.y ? offset + Vec2{-h.x + capR, 0} : offset + Vec2{0, -h.y + capR};
    Vec2 capB = size.x >= size.y ? offset + Vec2{h.x - capR, 0} : offset + Vec2{0, h.y - capR};
    if (asShadow) {
        switch (shape) {
            case ShapeType::Circle: r.FillShadowEllipse(offset, h, shadowBlur, shadowColor); break;
            case ShapeType::Box: r.FillShadowRect(box, 0, shadowBlur, shadowColor); break;
            case ShapeType::RoundedBox: r.FillShadowRect(box, cornerRadius, shadowBlur, shadowColor); break;
            // A rectangle whose corner radius is half its shorter side has the capsule's outline,
            // so no separate shadow call is needed.
            case ShapeType::Capsule: r.FillShadowRect(box, capR, shadowBlur, shadowColor); break;
            case ShapeType::Polygon: {
                std::vector<Vec2> pts;
                for (auto& p : points) pts.push_back(p + offset);
                r.FillShadowPolygon(pts, shadowBlur, shadowColor);
                break;
            }
        }
        return;
    }
    if (fill) {
        Paint paint(color);
        switch (gradient) {
            case ShapeGradient::None: break;
            case ShapeGradient::Vertical:
                // Runs from the top edge to the bottom one with y pointing up. The ends come from
                // size, also for a polygon, whose points may reach beyond them or stop short.
                paint = Paint::Linear(offset + Vec2{0, h.y}, offset + Vec2{0, -h.y}, color, gradientColor);
                break;
            case ShapeGradient::Horizontal:
                paint = Paint::Linear(offset + Vec2{-h.x, 0}, offset + Vec2{h.x, 0}, color, gradientColor);
                break;
            case ShapeGradient::Radial: {
                Vec2 c = offset + Vec2{gradientCenter.x * size.x, gradientCenter.y * size.y};
                // Long enough to reach the rim farthest from the highlight. With size 1 x 1 and
                // centre (-0.2, 0.25) the highlight sits 0.32 from the middle, so reach is 0.5 *
                // (1 + 0.64) = 0.82, which is 0.32 plus the radius 0.5.
                float reach = std::max(h.x, h.y) * (1.0f + Vec2{gradientCenter.x, gradientCenter.y}.Length() * 2);
                paint = Paint::Radial(c, reach, color, gradientColor);
                break;
            }
        }
        switch (shape) {
            case ShapeType::Circle: r.FillEllipse(offset, h, paint); break;
            case ShapeType::Box: r.FillRect(box, paint); break;
            case ShapeType::RoundedBox: r.FillRoundedRect(box, cornerRadius, paint); break;
            case ShapeType::Capsule: r.FillCapsule(capA, capB, capR, paint); break;
            case ShapeType::Polygon: {
                std::vector<Vec2> pts;
                for (auto& p : points) pts.push_back(p + offset);
                r.FillPolygon(pts, paint);
                break;
            }
        }
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The outline sits inside the shape's edge, so a shape keeps its size whatever its outline.
        float in = outlineWidth * 0.5f;
        Rect inset{box.x + in, box.y + in, box.width - 2 * in, box.height - 2 * in};
        switch (shape) {
            case ShapeType::Circle:
                // The clamp keeps an outline wider than the shape from giving negative radii.
                r.StrokeEllipse(offset, {std::max(h.x - in, 0.0f), std::max(h.y - in, 0.0f)}, outlineWidth,
                                outlineColor);
                break;
            case ShapeType::Box: r.StrokeRect(inset, outlineWidth, outlineColor); break;
            case ShapeType::RoundedBox:
                // The corner radius shrinks by the same inset, so the path's corners stay
                // concentric with the fill's: 0.15 with outline 0.1 becomes 0.10.
                r.StrokeRoundedRect(inset, std::max(cornerRadius - in, 0.0f), outlineWidth, outlineColor);
                break;
            case ShapeType::Capsule: r.StrokeRoundedRect(inset, std::max(capR - in, 0.0f), outlineWidth, outlineColor); break;
            case ShapeType::Polygon: {
                std::vector<Vec2> pts;
                for (auto& p : points) pts.push_back(p + offset);
                r.StrokePolygon(pts, outlineWidth, outlineColor);
                break;
            }
        }
    }
}

void ShapeRenderer::Draw(Renderer& r, const Camera&) {
    Affine2D world = transform().WorldMatrix();
    if (shadow && shadowColor.a > 0) {
        Affine2D shifted = world;
        // Added to the finished world translation, after rotation and scale, which is what keeps
        // the offset in world units.
        shifted.tx += shadowOffset.x;
        shifted.ty += shadowOffset.y;
        r.PushTransform(shifted);
        DrawShape(r, true);
        r.PopTransform();
    }
    r.PushTransform(world);
    DrawShape(r, false);
    r.PopTransform();
}

// Returns false, leaving out untouched, for a polygon without points. A polygon is measured from
// its points and ignores size; the other shapes use size around offset.
bool ShapeRenderer::WorldBounds(Rect& out) const {
    Rect local;
    if (shape == ShapeType::Polygon) {
        if (points.empty()) return false;
        float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
        for (auto& p : points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        local = {x0 + offset.x, y0 + offset.y, x1 - x0, y1 - y0};
    } else {
        local = {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    }
    // The same margin goes on all four sides, whichever way the shadow falls. The default blur
    // 0.18 and offset (0.05, -0.08) give 0.26, so the box grows by 0.52 along each axis.
    float pad = shadow ? shadowBlur + std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y)) : 0;
    local = {local.x - pad, local.y - pad, local.width + 2 * pad, local.height + 2 * pad};
    out = BoundsOf(transform().WorldMatrix(), local);
    return true;
}

TWINROLL_COMPONENT(ShapeRenderer, "ShapeRenderer") {
    // These numbers must equal the enum values in the header. A new shape needs an entry here and
    // a case in each of DrawShape's three shape switches.
    EnumNames<ShapeType>::Set({{"Circle", 0}, {"Box", 1}, {"RoundedBox", 2}, {"Polygon", 3}, {"Capsule", 4}});
    EnumNames<ShapeGradient>::Set({{"None", 0}, {"Vertical", 1}, {"Horizontal", 2}, {"Radial", 3}});
    Drawable::RegisterDrawableFields(r);
    r.Field("shape", &ShapeRenderer::shape)
        .Field("size", &ShapeRenderer::size)
        .Field("cornerRadius", &ShapeRenderer::cornerRadius)
        .Field("points", &ShapeRenderer::points)
        .Field("offset", &ShapeRenderer::offset)
        .Field("fill", &ShapeRenderer::fill)
        .Field("color", &ShapeRenderer::color)
        .Field("gradient", &ShapeRenderer::gradient)
        .Field("gradientColor", &ShapeRenderer::gradientColor)
        .Field("gradientCenter", &ShapeRenderer::gradientCenter)
        .Field("outlineWidth", &ShapeRenderer::outlineWidth)
        .Field("outlineColor", &ShapeRenderer::outlineColor)
        .Field("shadow", &ShapeRenderer::shadow)
        .Field("shadowColor", &ShapeRenderer::shadowColor)
        .Field("shadowOffset", &ShapeRenderer::shadowOffset)
        .Field("shadowBlur", &ShapeRenderer::shadowBlur);
}

}  // namespace Engine
