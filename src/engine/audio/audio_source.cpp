/*
 * Keeps the play state and position of one sound and tells the current backend about changes. Play
 * starts the clip, Advance moves the position by the time it is given, and reaching the end either
 * wraps or stops; the position is not read back from the backend. While playing, volume, mute and
 * group changes are sent as a volume update, whereas loop and position changes stop and restart
 * the sound there. Content files reach the same setters and methods through the registrations near
 * the end.
 */
#include "engine/audio/audio_source.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_listener.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"

namespace Engine {

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() {
    // The backend must let go of this source before its memory goes; after OnDisable or OnDestroy
    // there is nothing left to stop.
    if (_playing) Audio::Backend().Stop(*this);
    Audio::Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (_playing) Stop();
    _clip = std::move(clip);
    _time = 0;
}

void AudioSource::SetLoop(bool loop) {
    if (_loop == loop) return;
    _loop = loop;
    if (_playing) Restart();
}

void AudioSource::SetMute(bool mute) {
    if (_mute == mute) return;
    _mute = mute;
    if (_playing) Audio::Backend().ApplyVolume(*this);
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinities count as 0, since clamp would let a NaN through; 1.7 becomes 1.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (_volume == volume) return;
    _volume = volume;
    if (_playing) Audio::Backend().ApplyVolume(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        spdlog::debug("'{}': cannot play a sound on a hidden object or a disabled source", name());
        return;
    }
    // Playing again while already playing or paused starts from the beginning.
    if (_playing) {
        Audio::Backend().Stop(*this);
        _playing = false;
        _time = 0;
    }
    _paused = false;
    if (!_clip || _clip->IsEmpty()) return;
    // A position set while stopped is kept as the starting point, but SetTime allows the very end,
    // where the sound would finish at once, so that case starts over.
    if (_time >= _clip->length()) _time = 0;
    _playing = true;
    Audio::Backend().Start(*this);
}

void AudioSource::Stop() {
    if (_playing) {
        _playing = false;
        Audio::Backend().Stop(*this);
    }
    _paused = false;
    _time = 0;
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    Audio::Backend().SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    Audio::Backend().SetPaused(*this, false);
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->length() : 0.0f;
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
    _time = seconds;
    if (_playing) Restart();
}

void AudioSource::Restart() {
    // The device picks the sound up again from the current position with the current settings.
    Audio::Backend().Stop(*this);
    Audio::Backend().Start(*this);
    if (_paused) Audio::Backend().SetPaused(*this, true);
}

void AudioSource::Advance(float seconds) {
    if (!_playing || _paused || seconds <= 0) return;
    _time += seconds;
    // _clip is not null here: Play sets _playing only with a non-empty clip, and SetClip stops
    // before swapping it.
    const float length = _clip->length();
    if (_time < length) return;
    if (_loop && length > 0) {
        // Keeps the overshoot so the loop stays in time: a 3 s clip at 2.9 s advanced by 0.3 s
        // goes to 0.2 s.
        _time = std::fmod(_time, length);
    } else {
        Stop();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine

// Content registrations of the audio components. They live in this file because every build that plays
// sound links it (the game's players use AudioSource), so the listener's registration comes along too.
TWINROLL_COMPONENT(Engine::AudioSource, "AudioSource") {
    r.Setter<std::shared_ptr<Engine::AudioClip>>(
         "clip", [](Engine::AudioSource& s, const std::shared_ptr<Engine::AudioClip>& c) { s.SetClip(c); })
        .Setter<bool>("loop", [](Engine::AudioSource& s, const bool& v) { s.SetLoop(v); })
        .Setter<bool>("mute", [](Engine::AudioSource& s, const bool& v) { s.SetMute(v); })
        .Setter<float>("volume", [](Engine::AudioSource& s, const float& v) { s.SetVolume(v); })
        .Method("Play", &Engine::AudioSource::Play)
        .Method("Stop", &Engine::AudioSource::Stop)
        .Method("Pause", &Engine::AudioSource::Pause)
        .Method("UnPause", &Engine::AudioSource::UnPause);
}

TWINROLL_COMPONENT(Engine::AudioListener, "AudioListener") {}

namespace Engine {

void AudioSource::SetGroup(AudioGroup group) {
    if (_group == group) return;
    _group = group;
    if (isPlaying()) Audio::Backend().ApplyVolume(*this);
}

// A source at 0.8 in a ducked group at full volume gives 0.8 * 0.35 = 0.28; mute is not included.
float AudioSource::EffectiveVolume() const { return _volume * Audio::GroupVolume(_group); }

}  // namespace Engine
