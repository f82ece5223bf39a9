/*
 * Draws one pie slice with a radial blend from centre to rim and limits pointer hits to that same
 * shape. Draw and the hit test share Radius and halfAngle, so what is seen and what can be touched
 * stay alike.
 */
#include "game/ui/spin_wedge.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"

namespace UIController {

namespace {
constexpr float DEG2RAD = 3.14159265358979f / 180.0f;

// Half the shorter side, so the circle fits inside a rectangle that is not square.
float Radius(const Engine::Rect& r) { return std::min(r.width, r.height) * 0.5f; }
}  // namespace

bool SpinWedge::IsRaycastLocationValid(Engine::Vec2 local, const Engine::Rect& rect) const {
    const Engine::Vec2 d = local - rect.Center();
    if (d.x * d.x + d.y * d.y > Radius(rect) * Radius(rect)) return false;
    // atan2 gives -180 to 180 degrees around the +x axis, so one comparison covers both sides.
    // With halfAngle 22.5 a point at -20 is in and one at 30 is out.
    return std::fabs(std::atan2(d.y, d.x) / DEG2RAD) <= halfAngle;
}

void SpinWedge::Draw(Engine::UIDrawContext& ctx) {
    const float radius = Radius(ctx.rect);
    const Engine::Color inner = DrawColor();
    if (radius <= 0 || inner.a <= 0) return;
    Engine::Renderer& r = ctx.renderer;
    const Engine::Vec2 c = ctx.rect.Center();
    // The rim colour is a separate field, so tint and fade are applied to it by hand; the outline
    // below takes the fade alone.
    Engine::Color outer = rimColor * tint();
    outer.a *= fadeAlpha();
    r.FillPie(c, radius, -halfAngle, halfAngle, Engine::Paint::Radial(c, radius, inner, outer));
    if (outlineWidth <= 0 || outlineColor.a <= 0) return;
    // The dividing line on the slice's leading edge; the next slice draws the other.
    const float a = halfAngle * DEG2RAD;
    r.DrawLine(c, c + Engine::Vec2{std::cos(a), std::sin(a)} * radius, outlineWidth,
               outlineColor.WithAlpha(outlineColor.a * fadeAlpha()));
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SpinWedge, "SpinWedge") {
    using UIController::SpinWedge;
    Engine::Graphic::RegisterGraphicFields<SpinWedge>(r);
    r.Field("halfAngle", &SpinWedge::halfAngle, {.min = 0, .max = 180})
        .Field("rimColor", &SpinWedge::rimColor)
        .Field("outlineWidth", &SpinWedge::outlineWidth, {.min = 0})
        .Field("outlineColor", &SpinWedge::outlineColor);
}
