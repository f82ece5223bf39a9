/*
 * Places and draws the ball figure. The object's world matrix is split into an upright position
 * and size, used as the transform, and a turn and mirror flag, passed to SkeletonPainter in the
 * FigureFrame. Draw and WorldBounds share that split, so both use the same placement.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_registration.h"

namespace Engine {

void SkeletonAnimation::Update() { Advance(Time::deltaTime() * timeScale); }

Affine2D SkeletonAnimation::UprightMatrix(FigureFrame& frame) const {
    const Affine2D w = transform().WorldMatrix();
    const float det = w.a * w.d - w.b * w.c;
    // sx is the length of the x axis, and |det| / sx the height across it: a scale of 2 by 3 has
    // det 6 and gives 2 and 3. A collapsed x axis gives a height of 0 instead of a division by
    // zero.
    const float sx = std::sqrt(w.a * w.a + w.b * w.b);
    const float sy = sx > 1e-6f ? std::fabs(det) / sx : 0.0f;
    frame.mirrored = det < 0;
    // A mirrored object is a turn of a figure flipped along x: undo the flip before reading the turn.
    frame.rotation = (frame.mirrored ? std::atan2(-w.b, -w.a) : std::atan2(w.b, w.a)) * RAD2DEG;
    const Vec2 centre = w.Apply(offset);
    return Affine2D::TRS(centre, 0, {sx * radius, sy * radius});
}

void SkeletonAnimation::Draw(Renderer& renderer, const Camera&) {
    if (!renderer.Draws()) return;
    EnsureBuilt();
    FigureFrame frame;
    frame.shadow = shadow;
    const Affine2D m = UprightMatrix(frame);
    renderer.PushTransform(m);
    SkeletonPainter::Draw(renderer, instance().skin(), instance().Pose(), frame);
    renderer.PopTransform();
}

bool SkeletonAnimation::WorldBounds(Rect& out) const {
    FigureFrame frame;
    out = BoundsOf(UprightMatrix(frame), SkeletonPainter::LocalBounds());
    return true;
}

TWINROLL_COMPONENT(SkeletonAnimation, "SkeletonAnimation") {
    Drawable::RegisterDrawableFields(r);
    SkeletonFields::Register(r);
    r.Field("loop", &SkeletonAnimation::loop)
        .Field("radius", &SkeletonAnimation::radius)
        .Field("offset", &SkeletonAnimation::offset)
        .Field("shadow", &SkeletonAnimation::shadow);
}

}  // namespace Engine
