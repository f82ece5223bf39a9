#include "engine/skeleton/skeleton_graphic.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_registration.h"

namespace Engine {

namespace {
// Body radius as a share of the rectangle's smaller side, and the ground's lift off its lower edge: arms
// and sparkles may reach past the rectangle, the way an animated figure overflows its slot.
constexpr float RADIUS_SHARE = 0.36f;
constexpr float GROUND_SHARE = 0.07f;
}  // namespace

void SkeletonGraphic::Update() { Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale); }

float SkeletonGraphic::BodyRadiusFor(Rect r) {
    return RADIUS_SHARE * std::min(std::fabs(r.width), std::fabs(r.height));
}

Vec2 SkeletonGraphic::BodyCentreFor(Rect r, bool yUp) {
    const float radius = BodyRadiusFor(r);
    const float lift = GROUND_SHARE * std::fabs(r.height) + radius;
    const float x = r.x + r.width * 0.5f;
    return yUp ? Vec2{x, r.y + lift} : Vec2{x, r.y + r.height - lift};
}

void SkeletonGraphic::Draw(Renderer& renderer, Rect rect, bool yUp) {
    if (!renderer.Draws() || color.a <= 0) return;
    EnsureBuilt();
    const float radius = BodyRadiusFor(rect);
    if (radius <= 0) return;
    const Vec2 centre = BodyCentreFor(rect, yUp);
    const bool tinted = !(color == Color::White());
    if (tinted) renderer.PushTint(color);
    // Figure space is y-up with the body radius as unit.
    renderer.PushTransform(Affine2D{radius, 0, 0, yUp ? radius : -radius, centre.x, centre.y});
    FigureFrame frame;
    frame.shadow = shadow;
    SkeletonPainter::Draw(renderer, instance().skin(), instance().Pose(), frame);
    renderer.PopTransform();
    if (tinted) renderer.PopTint();
}

TWINROLL_COMPONENT(SkeletonGraphic, "SkeletonGraphic") {
    SkeletonFields::Register(r);
    r.Field("startingLoop", &SkeletonGraphic::startingLoop)
        .Field("unscaledTime", &SkeletonGraphic::unscaledTime)
        .Field("color", &SkeletonGraphic::color)
        .Field("shadow", &SkeletonGraphic::shadow);
}

}  // namespace Engine
