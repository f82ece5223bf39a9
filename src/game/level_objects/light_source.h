#pragma once
// LightSource: the lamp that sends a Light across the level. It aims the beam along its own up axis every
// frame (turning the lamp turns the beam) and shows or hides it; a switch of the level turns it on and off.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Light;

class LightSource : public Engine::Component {
public:
    Engine::Ref<Light> light;  // configured (required): the beam it drives
    bool activeLight = true;   // configured: whether the beam starts on
    // Configured: plays its clip each time the lamp is switched after the start (optional).
    Engine::Ref<Sound::SimpleAudio> audio;

    // Shows or hides the beam and sets its active flag to match.
    void ActiveLight(bool active);
    // For a switch's switchOn / switchOff (and any parameterless event).
    void TurnOn() { Switch(true); }
    void TurnOff() { Switch(false); }

    bool isOn() const { return _isOn; }

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "LightSource"; }

private:
    void Switch(bool on);

    bool _isOn = false;
    bool _started = false;
};

}  // namespace GamePlay
