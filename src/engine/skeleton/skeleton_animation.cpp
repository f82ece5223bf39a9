#include "engine/skeleton/skeleton_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_registration.h"

namespace Engine {

bool SkeletonAnimation::SetSkeletonData(const std::string& file) {
    skeletonDataFile = file;
    _loadedFile = file;
    _dataRead = true;
    SyncSettings();
    return _instance.LoadData(file);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _loadedFile = skeletonDataFile;
    _dataRead = true;
    SyncSettings();
    _instance.SetData(std::move(data), skeletonDataFile);
}

void SkeletonAnimation::SyncSettings() {
    _instance.initialSkinName = initialSkinName;
    _instance.startingAnimation = startingAnimation;
    _instance.startingLoop = loop;
}

const SkeletonData& SkeletonAnimation::skeletonData() {
    if (!_dataRead || _loadedFile != skeletonDataFile) {
        if (skeletonDataFile.empty()) {
            _dataRead = true;
            _loadedFile.clear();
        } else {
            SetSkeletonData(skeletonDataFile);
        }
    }
    return _instance.data();
}

void SkeletonAnimation::EnsureBuilt() {
    skeletonData();
    if (!_instance.built()) Rebuild();
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
    EnsureBuilt();
    return _instance.SetSkin(name);
}

const SkeletonSkin& SkeletonAnimation::skin() {
    EnsureBuilt();
    return _instance.skin();
}

void SkeletonAnimation::Rebuild() {
    skeletonData();
    SyncSettings();
    _instance.Rebuild();
}

AnimationState& SkeletonAnimation::AnimationState() {
    EnsureBuilt();
    return _instance.state();
}

std::shared_ptr<AnimationState> SkeletonAnimation::SharedAnimationState() {
    EnsureBuilt();
    return _instance.sharedState();
}

SkeletonPose SkeletonAnimation::Pose() {
    EnsureBuilt();
    return _instance.Pose();
}

void SkeletonAnimation::Update() {
    EnsureBuilt();
    _instance.Update(Time::deltaTime() * timeScale);
}

Affine2D SkeletonAnimation::UprightMatrix(FigureFrame& frame) const {
    const Affine2D w = transform().WorldMatrix();
    const float det = w.a * w.d - w.b * w.c;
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
    SkeletonPainter::Draw(renderer, _instance.skin(), _instance.Pose(), frame);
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
