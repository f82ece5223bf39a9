#include "game/level_objects/light_receiver.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void LightReceiver::Start() { ShowLit(_isReceiveLight); }

void LightReceiver::ShowLit(bool lit) {
    if (Engine::GameObject* mark = litMark.Get()) mark->SetActive(lit);
}

void LightReceiver::LightTrigger() {
    const bool wasLit = _isReceiveLight;
    _isReceiveLight = true;
    // Each frame on it starts the half second again: the pending switch-off is put back.
    _darkIn = DARK_DELAY;
    if (wasLit) return;
    ShowLit(true);
    if (Sound::SimpleAudio* a = audio.Get(); a && onClip) a->Play(onClip);
    OnLightReceive.Invoke();
}

void LightReceiver::Update() {
    if (!_isReceiveLight) return;
    // The beams trace after Update: this frame's time is time since the last frame a beam ended here. The
    // slack absorbs the rounding of thirty 1/60 s steps, so half a second is thirty frames, not thirty-one.
    _darkIn -= Engine::Time::deltaTime();
    if (_darkIn <= 1e-4f) LightInActive();
}

void LightReceiver::LightInActive() {
    if (!_isReceiveLight) return;
    _isReceiveLight = false;
    _darkIn = 0;
    ShowLit(false);
    if (Sound::SimpleAudio* a = audio.Get(); a && offClip) a->Play(offClip);
    OnLightInactive.Invoke();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::LightReceiver, "LightReceiver") {
    using GamePlay::LightReceiver;
    r.Field("OnLightReceive", &LightReceiver::OnLightReceive)
        .Field("OnLightInactive", &LightReceiver::OnLightInactive)
        .Field("litMark", &LightReceiver::litMark)
        .Field("audio", &LightReceiver::audio)
        .Field("onClip", &LightReceiver::onClip)
        .Field("offClip", &LightReceiver::offClip)
        .Method("LightTrigger", &LightReceiver::LightTrigger)
        .Method("LightInActive", &LightReceiver::LightInActive);
}
