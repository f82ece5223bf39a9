/*
 * Maps the knob's local x position straight to the mirror's local z angle, frame by frame.
 */
#include "game/level_objects/rotate_mirror.h"

#include "engine/core/game_object.h"
#include "game/level_objects/mirror.h"

namespace GamePlay {

void RotateMirror::Update() {
    Engine::GameObject* knob = mover.Get();
    Mirror* m = mirror.Get();
    if (!knob || !m) return;
    // Set outright, not added up, so no error builds up; any x or y tilt is overwritten with 0.
    m->transform().SetLocalEulerAngles({0, 0, DEGREES_PER_UNIT * knob->transform().localPosition().x});
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::RotateMirror, "RotateMirror") {
    using GamePlay::RotateMirror;
    r.Field("mover", &RotateMirror::mover, {.required = true}).Field("mirror", &RotateMirror::mirror, {.required = true});
}
