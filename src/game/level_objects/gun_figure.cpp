/*
 * Turns skeleton animation into the gun's visible parts and its hit area. Update advances the
 * shared animation state, then Pose reads it and places barrel, flame and trigger, so damage
 * follows the drawn flame.
 */
#include "game/level_objects/gun_figure.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_data.h"

namespace GamePlay {

// Loaded on first use, so a caller may set an animation before Awake has run.
Engine::AnimationState& GunFigure::AnimationState() {
    if (!_state) _state = std::make_shared<Engine::AnimationState>(Engine::SkeletonData::Load(skeletonDataFile));
    return *_state;
}

void GunFigure::Awake() {
    // The rest position must be taken before the first Pose, which moves the barrel.
    if (Engine::GameObject* b = barrel.Get()) _barrelRest = b->transform().localPosition();
    AnimationState();
    Pose();
}

void GunFigure::Update() {
    AnimationState().Update(Engine::Time::deltaTime());
    Pose();
}

void GunFigure::Pose() {
    const Engine::SkeletonPose pose = AnimationState().Pose();
    _reach = std::clamp(pose[Engine::PoseChannel::MouthOpen], 0.0f, 1.0f);
    if (Engine::GameObject* b = barrel.Get()) {
        // Measured from the rest position, so recoil never adds up over frames: a squash of 0.5
        // with recoil 0.4 puts the barrel 0.2 back.
        b->transform().SetLocalPosition(_barrelRest - Engine::Vec3(recoil * pose[Engine::PoseChannel::Squash], 0, 0));
    }
    if (Engine::GameObject* f = flame.Get()) {
        Engine::Vec3 s = f->transform().localScale();
        s.x = _reach;
        f->transform().SetLocalScale(s);
        f->SetActive(_reach > 0.01f);
    }
    // With flameOnAt at 0.3, a reach of 0.2 shows a flame that does not hit yet; at 0.3 it does.
    if (Engine::GameObject* area = hitArea.Get()) area->SetActive(_reach >= flameOnAt);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::GunFigure, "GunFigure") {
    using GamePlay::GunFigure;
    r.Field("skeletonDataFile", &GunFigure::skeletonDataFile, {.required = true})
        .Field("barrel", &GunFigure::barrel)
        .Field("flame", &GunFigure::flame, {.required = true})
        .Field("hitArea", &GunFigure::hitArea, {.required = true})
        .Field("recoil", &GunFigure::recoil)
        .Field("flameOnAt", &GunFigure::flameOnAt, {.min = 0, .max = 1});
}
