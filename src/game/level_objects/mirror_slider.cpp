/*
 * Slides a knob along its track towards a snapped target. TriggerEnter and TriggerExit keep the
 * list of riders; Update turns the last rider's position into a target and steps the knob towards
 * it. With no riders the last target stands, so a knob already on its way still finishes.
 */
#include "game/level_objects/mirror_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void MirrorSlider::Start() {
    // Without this the knob would head for 0, the default target, at the first Update.
    if (Engine::GameObject* k = knob.Get()) _target = Snap(k->transform().localPosition().x);
}

float MirrorSlider::Snap(float x) const {
    // With step 0.25, x = 0.6 is 2.4 steps, rounds to 2 and gives 0.5. The clamp comes last, so
    // the result stays on the rail even when an end is off the grid; minX and maxX may come in
    // either order.
    if (step > 0) x = std::round(x / step) * step;
    return std::clamp(x, std::min(minX, maxX), std::max(minX, maxX));
}

// Rounds to the nearest notch, so the number changes midway between two: with step 0.25, 0.12 is
// notch 0 and 0.13 is notch 1.
int MirrorSlider::Notch(float x) const { return step > 0 ? int(std::lround(x / step)) : 0; }

void MirrorSlider::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    // Removing the ball first keeps it in the list once and puts a returning ball at the back,
    // where it drives.
    TriggerExit("", triggerObject);
    _riders.push_back(triggerObject->SelfRef());
}

void MirrorSlider::TriggerExit(const std::string&, Engine::GameObject* triggerObject) {
    std::erase_if(_riders, [&](const Engine::Ref<Engine::GameObject>& r) { return !r || r.Get() == triggerObject; });
}

void MirrorSlider::Update() {
    Engine::GameObject* k = knob.Get();
    if (!k) return;
    // The ball is measured in the space of the knob's local x: on a track scaled four times along
    // the rail, a ball 2 units out gives 0.5.
    Engine::Transform& track = k->transform().parent() ? *k->transform().parent() : transform();
    std::erase_if(_riders, [](const Engine::Ref<Engine::GameObject>& r) { return !r; });
    if (!_riders.empty()) {
        const Engine::Vec2 at = _riders.back()->transform().position().xy();
        _target = Snap(track.InverseTransformPoint(at).x);
    }
    Engine::Vec3 p = k->transform().localPosition();
    if (p.x == _target) return;
    const float before = p.x;
    const float stride = speed * Engine::Time::deltaTime();
    // Lands exactly on the target once a stride would reach it, so the knob does not swing past
    // and the equality test above can end the motion.
    p.x = std::abs(_target - p.x) <= stride ? _target : p.x + (_target > p.x ? stride : -stride);
    k->transform().SetLocalPosition(p);
    // A tick at every notch the knob reaches, as a ratchet would.
    if (step > 0 && Notch(before) != Notch(p.x)) {
        if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::MirrorSlider, "MirrorSlider") {
    using GamePlay::MirrorSlider;
    r.Field("knob", &MirrorSlider::knob, {.required = true})
        .Field("minX", &MirrorSlider::minX)
        .Field("maxX", &MirrorSlider::maxX)
        .Field("step", &MirrorSlider::step, {.min = 0})
        .Field("speed", &MirrorSlider::speed, {.min = 0.01})
        .Field("audio", &MirrorSlider::audio)
        .Method("TriggerEnter", &MirrorSlider::TriggerEnter)
        .Method("TriggerExit", &MirrorSlider::TriggerExit);
}
