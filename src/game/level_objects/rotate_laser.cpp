/*
 * Turns the hub by a small step each frame and has the lasers take up their new direction
 * afterwards. Start first hands them their range and tags, then aims them once, so they are set up
 * before the first Update.
 */
#include "game/level_objects/rotate_laser.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

void RotateLaser::OnvalueChange() {
    for (auto& laser : lasers) {
        if (Laser* l = laser.Get()) l->Init(maxRange, collisionTags);
    }
}

void RotateLaser::Start() {
    OnvalueChange();
    for (auto& laser : lasers) {
        if (Laser* l = laser.Get()) l->AutoUpdateDirection();
    }
}

void RotateLaser::Update() {
    // A steady turn on game time: one full turn every `speed` seconds, stopped by the level's pause.
    if (Engine::GameObject* hub = container.Get()) {
        // With speed 6 and a frame of 0.02 s the step is 360 * 0.02 / 6 = 1.2 degrees, negative
        // when clockwise. Speed is a divisor and must not be 0, hence the field's minimum.
        const float turn = (clockWise ? -360.0f : 360.0f) * Engine::Time::deltaTime() / speed;
        hub->transform().SetLocalRotation(hub->transform().localRotation() + turn);
    }
    // Done after the hub has turned; the other way round the beams would trail it by a frame.
    for (auto& laser : lasers) {
        if (Laser* l = laser.Get()) l->AutoUpdateDirection();
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::RotateLaser, "RotateLaser") {
    using GamePlay::RotateLaser;
    r.Field("collisionTags", &RotateLaser::collisionTags, {.choices = GamePlay::TagManager::GetAllTagHandle()})
        .Field("container", &RotateLaser::container, {.required = true})
        .Field("clockWise", &RotateLaser::clockWise)
        .Field("speed", &RotateLaser::speed, {.min = 0.01})
        .Field("lasers", &RotateLaser::lasers, {.required = true, .minCount = 1})
        .Field("maxRange", &RotateLaser::maxRange, {.min = 0});
}
