#pragma once
// MirrorSlider: the slider a ball drives to turn a mirror. A knob runs along a rail on the ground; while a
// ball rolls over the rail the knob follows it, notch by notch, to the notch nearest the ball, and stays
// where it was left. A RotateMirror reads the knob's local position; the knob's parent (the track) may be
// scaled along the rail, which gears it down: a track four times wide gives a notch per unit the ball rolls
// instead of per quarter, so a ball's stop need not be exact. It moves on game time, so a paused level holds
// it.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class MirrorSlider : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> knob;  // configured (required): what slides; its local x is read
    float minX = -1;                       // configured: the rail's ends, in the knob's local x
    float maxX = 1;
    float step = 0.25f;                    // configured: the spacing of the notches (0: none)
    float speed = 2;                       // configured: how fast the knob follows, units per second
    // Configured: plays its clip each time the knob passes a notch (optional).
    Engine::Ref<Sound::SimpleAudio> audio;

    // From the rail's trigger relay: a ball rolls onto the rail and off it.
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);

    // Where the knob is heading: the notch nearest the ball on the rail, or where it stands.
    float target() const { return _target; }

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "MirrorSlider"; }

private:
    float Snap(float x) const;
    int Notch(float x) const;

    std::vector<Engine::Ref<Engine::GameObject>> _riders;  // the last one on the rail drives
    float _target = 0;
};

}  // namespace GamePlay
