/*
 * Holds a hinge between two angles and plays a sound when it reaches either end. Start hands the
 * limits to the hinge, and Update compares the hinge's angle with them.
 */
#include "game/level_objects/bridge.h"

#include "engine/physics/hinge_joint2d.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void Bridge::Start() { OnValueChange(); }

void Bridge::OnValueChange() {
    Engine::HingeJoint2D* hinge = joint2D.Get();
    if (!hinge) return;
    hinge->SetLimits({minAngle, maxAngle});
    hinge->SetUseLimits(true);
}

void Bridge::Update() {
    const Engine::HingeJoint2D* hinge = joint2D.Get();
    if (!hinge) return;
    const float a = hinge->jointAngle();
    // With limits -30 and 0, angles of -29.5 and -0.4 count as resting and -15 does not. A plank
    // that begins at a limit therefore clunks on its first update.
    if (a >= maxAngle - REST_MARGIN || a <= minAngle + REST_MARGIN) {
        if (!_playSound) {
            if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
            _playSound = true;
        }
    } else {
        // Re-arms the clunk for the next contact.
        _playSound = false;
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Bridge, "Bridge") {
    using GamePlay::Bridge;
    r.Field("minAngle", &Bridge::minAngle, {.min = -180, .max = 180})
        .Field("maxAngle", &Bridge::maxAngle, {.min = -180, .max = 180})
        .Field("joint2D", &Bridge::joint2D, {.required = true})
        .Field("audio", &Bridge::audio)
        .Method("OnValueChange", &Bridge::OnValueChange);
}
