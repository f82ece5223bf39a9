/*
 * Shows or hides a beam object and turns it with the lamp. Start applies the configured state
 * through ActiveLight; later switches go through Switch, which drops repeats and adds the sound,
 * while Update passes the lamp's up axis to the beam.
 */
#include "game/level_objects/light_source.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/light.h"

namespace GamePlay {

void LightSource::Start() {
    _started = true;
    ActiveLight(activeLight);
}

// Called directly it plays no sound, and a call before Start is overridden there by activeLight.
void LightSource::ActiveLight(bool active) {
    _isOn = active;
    if (Light* beam = light.Get()) {
        beam->gameObject().SetActive(active);
        beam->Active(active);
    }
}

void LightSource::Switch(bool on) {
    // A switch turned before the lamp's first frame decides how it starts.
    if (!_started) {
        activeLight = on;
        return;
    }
    // Turning on a lamp that is already on neither touches the beam nor replays the sound.
    if (on == _isOn) return;
    ActiveLight(on);
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(false);
}

void LightSource::Update() {
    if (Light* beam = light.Get()) beam->SetDirection(transform().up());
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::LightSource, "LightSource") {
    using GamePlay::LightSource;
    r.Field("light", &LightSource::light, {.required = true})
        .Field("activeLight", &LightSource::activeLight)
        .Field("audio", &LightSource::audio)
        .Method("ActiveLight", &LightSource::ActiveLight)
        .Method("TurnOn", &LightSource::TurnOn)
        .Method("TurnOff", &LightSource::TurnOff);
}
