// MixerAudioBackend in the browser build, which leaves SDL2_mixer out: the game's sounds are synthesised
// already, so its voices are mixed here and go straight to SDL's audio device (Web Audio underneath). The
// device's callback runs on the page's one thread between frames, so the voices need no lock. Same rules as
// the desktop mixer: a channel per playing source, volume and mute applied while it plays, short ramps at
// stops and at starts that begin mid-waveform. The native build compiles mixer_backend.cpp instead.
#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_backend.h"

namespace Engine {
namespace {

constexpr int INITIAL_CHANNELS = 32;
constexpr int MAX_VOLUME = 128;  // SDL2_mixer's scale, which ChannelVolume reports in
constexpr int FADE_IN_FRAMES = AudioClip::SAMPLE_RATE * MixerAudioBackend::FADE_IN_MS / 1000;
constexpr int FADE_OUT_FRAMES = AudioClip::SAMPLE_RATE * MixerAudioBackend::FADE_OUT_MS / 1000;

// One channel of the mix: the clip's 16-bit stereo samples and where it has got to.
struct Channel {
    std::shared_ptr<std::vector<int16_t>> pcm;
    size_t frame = 0;
    bool loop = false;
    bool paused = false;
    int volume = MAX_VOLUME;
    int fadeIn = 0;   // frames of the start ramp left
    int fadeOut = 0;  // frames of the stop ramp left; the channel ends when it runs out
    bool stopping = false;
    bool Playing() const { return pcm != nullptr; }
};

struct Device {
    SDL_AudioDeviceID id = 0;
    std::vector<Channel> channels;
};

Device& D() {
    static Device d;
    return d;
}

std::shared_ptr<std::vector<int16_t>> ForDevice(const AudioClip& clip) {
    if (auto cached = std::static_pointer_cast<std::vector<int16_t>>(clip.deviceData())) return cached;
    auto pcm = std::make_shared<std::vector<int16_t>>(clip.ToStereoInt16());
    clip.SetDeviceData(pcm);
    return pcm;
}

void Mix(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(int16_t));
    std::vector<int32_t> sum(frames * 2, 0);
    for (Channel& c : D().channels) {
        if (!c.Playing() || c.paused) continue;
        const std::vector<int16_t>& pcm = *c.pcm;
        const size_t clipFrames = pcm.size() / 2;
        for (size_t i = 0; i < frames && c.Playing(); ++i) {
            if (c.frame >= clipFrames) {
                if (!c.loop || clipFrames == 0) {
                    c = Channel{};
                    break;
                }
                c.frame = 0;
            }
            int gain = c.volume;
            if (c.fadeIn > 0) gain = gain * (FADE_IN_FRAMES - c.fadeIn--) / FADE_IN_FRAMES;
            if (c.stopping) {
                gain = gain * c.fadeOut / FADE_OUT_FRAMES;
                if (--c.fadeOut <= 0) {
                    c = Channel{};
                    break;
                }
            }
            sum[2 * i] += pcm[2 * c.frame] * gain / MAX_VOLUME;
            sum[2 * i + 1] += pcm[2 * c.frame + 1] * gain / MAX_VOLUME;
            ++c.frame;
        }
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}

int VolumeOf(const AudioSource& source) {
    return source.mute() ? 0 : static_cast<int>(std::lround(source.EffectiveVolume() * MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    Device& d = D();
    if (!d.id) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            spdlog::warn("audio: SDL audio could not start: {}", SDL_GetError());
            return nullptr;
        }
        SDL_AudioSpec want{};
        want.freq = AudioClip::SAMPLE_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Mix;
        // No format changes allowed: SDL converts for the browser, the voices stay 44100 Hz 16-bit stereo.
        d.id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!d.id) {
            spdlog::warn("audio: no sound device could be opened ({}); the game plays silent", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        SDL_PauseAudioDevice(d.id, 0);
        spdlog::debug("audio: device opened ({})", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    d.channels.assign(INITIAL_CHANNELS, Channel{});
    backend->_voices.resize(d.channels.size());
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // The device stays open for the rest of the run; only this backend's sounds end.
    D().channels.assign(D().channels.size(), Channel{});
    for (auto& v : _voices) {
        if (v.source) v.source->backendSlot = -1;
    }
}

int MixerAudioBackend::AcquireChannel() {
    auto& channels = D().channels;
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (!_voices[i].busy && !channels[i].Playing()) return static_cast<int>(i);
    }
    // More sounds at once than channels: the pool grows, sounds are never refused.
    const size_t old = _voices.size();
    _voices.resize(std::max<size_t>(INITIAL_CHANNELS, old * 2));
    channels.resize(_voices.size());
    return static_cast<int>(old);
}

void MixerAudioBackend::ApplyVolume(int channel, const AudioSource& source) {
    D().channels[static_cast<size_t>(channel)].volume = VolumeOf(source);
}

void MixerAudioBackend::Start(AudioSource& source) {
    if (source.backendSlot >= 0) Stop(source);
    const auto& clip = source.clip();
    if (!clip || clip->IsEmpty()) return;
    const int channel = AcquireChannel();
    auto pcm = ForDevice(*clip);
    _voices[static_cast<size_t>(channel)] = Voice{&source, pcm, nullptr, true};
    const size_t frames = clip->frameCount();
    const size_t startFrame = std::min(frames - 1, static_cast<size_t>(source.time() * AudioClip::SAMPLE_RATE));
    Channel c;
    c.pcm = pcm;
    c.frame = startFrame;
    c.loop = source.loop();
    c.volume = VolumeOf(source);
    // One-shots start from silence by design; a loop's first sample, or a start part-way into a clip, is
    // mid-waveform and gets a few milliseconds of ramp.
    c.fadeIn = (source.loop() || startFrame > 0) ? FADE_IN_FRAMES : 0;
    SDL_LockAudioDevice(D().id);
    D().channels[static_cast<size_t>(channel)] = c;
    SDL_UnlockAudioDevice(D().id);
    source.backendSlot = channel;
}

void MixerAudioBackend::Stop(AudioSource& source) {
    const int channel = source.backendSlot;
    source.backendSlot = -1;
    if (channel < 0 || channel >= static_cast<int>(_voices.size())) return;
    Voice& voice = _voices[static_cast<size_t>(channel)];
    if (voice.source != &source) return;
    voice.source = nullptr;
    // A short fade instead of a cut; a paused channel has nothing to fade.
    Channel& c = D().channels[static_cast<size_t>(channel)];
    if (c.paused) {
        c = Channel{};
    } else if (c.Playing()) {
        c.stopping = true;
        c.fadeOut = FADE_OUT_FRAMES;
    }
}

void MixerAudioBackend::SetPaused(AudioSource& source, bool paused) {
    if (source.backendSlot < 0) return;
    D().channels[static_cast<size_t>(source.backendSlot)].paused = paused;
}

void MixerAudioBackend::ApplyVolume(AudioSource& source) {
    if (source.backendSlot >= 0) ApplyVolume(source.backendSlot, source);
}

void MixerAudioBackend::Update() {
    for (size_t i = 0; i < _voices.size(); ++i) {
        Voice& v = _voices[i];
        if (v.busy && !v.source && !D().channels[i].Playing()) v = Voice{};
    }
}

int MixerAudioBackend::PlayingChannels() const {
    return static_cast<int>(std::count_if(D().channels.begin(), D().channels.end(), [](const Channel& c) { return c.Playing(); }));
}

int MixerAudioBackend::ChannelVolume(const AudioSource& source) const {
    if (source.backendSlot < 0) return -1;
    return D().channels[static_cast<size_t>(source.backendSlot)].volume;
}

}  // namespace Engine
#endif
