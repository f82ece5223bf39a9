#include "engine/audio/mixer_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace Engine {
namespace {

constexpr int INITIAL_CHANNELS = 32;
constexpr int BYTES_PER_FRAME = 4;  // 16-bit stereo

bool& DeviceOpen() {
    static bool open = false;
    return open;
}

// A clip converted to the device's format.
struct DeviceClip {
    std::vector<int16_t> pcm;
    Mix_Chunk chunk{};
};

std::shared_ptr<DeviceClip> ForDevice(const AudioClip& clip) {
    if (auto cached = std::static_pointer_cast<DeviceClip>(clip.deviceData())) return cached;
    auto d = std::make_shared<DeviceClip>();
    d->pcm = clip.ToStereoInt16();
    d->chunk.allocated = 0;  // the samples belong to pcm
    d->chunk.abuf = reinterpret_cast<Uint8*>(d->pcm.data());
    d->chunk.alen = static_cast<Uint32>(d->pcm.size() * sizeof(int16_t));
    d->chunk.volume = MIX_MAX_VOLUME;
    clip.SetDeviceData(d);
    return d;
}

}  // namespace

namespace {

// ALSA writes its search for a sound card to stderr line by line ("ALSA lib confmisc.c:855: cannot find card
// '0'", ...). Its own error hook keeps those out of the terminal; what went wrong is said once below. The
// library is looked up at run time, so the game neither links nor needs it.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaSearch() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (!DeviceOpen()) {
        SilenceAlsaSearch();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            spdlog::warn("audio: SDL audio could not start: {}", SDL_GetError());
            return nullptr;
        }
        // No format changes allowed: SDL converts for the hardware, our chunks stay 44100 Hz 16-bit stereo.
        if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            spdlog::warn("audio: no sound device could be opened ({}); the game plays silent", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        DeviceOpen() = true;
        spdlog::debug("audio: device opened ({})", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    Mix_HaltChannel(-1);
    backend->_voices.resize(static_cast<size_t>(Mix_AllocateChannels(INITIAL_CHANNELS)));
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // The device stays open for the rest of the run; only this backend's sounds end.
    Mix_HaltChannel(-1);
    for (auto& v : _voices) {
        if (v.source) v.source->backendSlot = -1;
    }
}

int MixerAudioBackend::AcquireChannel() {
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (!_voices[i].busy && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    // More sounds at once than channels: the pool of channels grows, sounds are never refused.
    const size_t old = _voices.size();
    const int want = static_cast<int>(std::max<size_t>(INITIAL_CHANNELS, old * 2));
    _voices.resize(static_cast<size_t>(Mix_AllocateChannels(want)));
    return old < _voices.size() ? static_cast<int>(old) : -1;
}

void MixerAudioBackend::ApplyVolume(int channel, const AudioSource& source) {
    const int volume = source.mute() ? 0 : static_cast<int>(std::lround(source.EffectiveVolume() * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume);
}

void MixerAudioBackend::Start(AudioSource& source) {
    if (source.backendSlot >= 0) Stop(source);
    const auto& clip = source.clip();
    if (!clip || clip->IsEmpty()) return;
    if (!clip->SamplesReady()) {
        clip->RequestSamples();
        if (std::find(_waiting.begin(), _waiting.end(), &source) == _waiting.end()) _waiting.push_back(&source);
        return;
    }
    const int channel = AcquireChannel();
    if (channel < 0) {
        spdlog::warn("audio: no mixer channel free for '{}'", clip->name());
        return;
    }
    auto data = ForDevice(*clip);
    Voice& voice = _voices[static_cast<size_t>(channel)];
    voice = Voice{&source, data, nullptr, true};
    Mix_Chunk* chunk = &data->chunk;

    const size_t frames = clip->frameCount();
    const size_t startFrame = std::min(frames - 1, static_cast<size_t>(source.time() * AudioClip::SAMPLE_RATE));
    if (startFrame > 0) {
        auto offset = std::make_shared<DeviceClip>();
        if (source.loop()) {
            // A loop resumed part-way: a copy that starts there and wraps, so looping stays seamless.
            offset->pcm.reserve(data->pcm.size());
            offset->pcm.insert(offset->pcm.end(), data->pcm.begin() + static_cast<long>(startFrame * 2), data->pcm.end());
            offset->pcm.insert(offset->pcm.end(), data->pcm.begin(), data->pcm.begin() + static_cast<long>(startFrame * 2));
            offset->chunk.abuf = reinterpret_cast<Uint8*>(offset->pcm.data());
        } else {
            offset->chunk.abuf = data->chunk.abuf + startFrame * BYTES_PER_FRAME;
        }
        offset->chunk.allocated = 0;
        offset->chunk.alen = static_cast<Uint32>((frames - startFrame) * BYTES_PER_FRAME);
        if (source.loop()) offset->chunk.alen = data->chunk.alen;
        offset->chunk.volume = MIX_MAX_VOLUME;
        chunk = &offset->chunk;
        voice.offsetChunk = offset;
    }
    ApplyVolume(channel, source);
    // One-shots start from silence by design; a loop's first sample, or a start part-way into a clip, is
    // mid-waveform and gets a few milliseconds of ramp.
    const bool ramp = source.loop() || startFrame > 0;
    const int loops = source.loop() ? -1 : 0;
    const int played = ramp ? Mix_FadeInChannelTimed(channel, chunk, loops, FADE_IN_MS, -1)
                            : Mix_PlayChannelTimed(channel, chunk, loops, -1);
    if (played < 0) {
        spdlog::warn("audio: '{}' could not be played: {}", clip->name(), Mix_GetError());
        voice = Voice{};
        return;
    }
    source.backendSlot = channel;
}

void MixerAudioBackend::Stop(AudioSource& source) {
    _waiting.erase(std::remove(_waiting.begin(), _waiting.end(), &source), _waiting.end());
    const int channel = source.backendSlot;
    source.backendSlot = -1;
    if (channel < 0 || channel >= static_cast<int>(_voices.size())) return;
    Voice& voice = _voices[static_cast<size_t>(channel)];
    if (voice.source != &source) return;
    voice.source = nullptr;
    // A short fade instead of a cut; the samples stay alive (voice.data) until the channel is silent.
    if (Mix_Paused(channel) || Mix_FadeOutChannel(channel, FADE_OUT_MS) == 0) Mix_HaltChannel(channel);
}

void MixerAudioBackend::SetPaused(AudioSource& source, bool paused) {
    if (source.backendSlot < 0) return;
    if (paused) {
        Mix_Pause(source.backendSlot);
    } else {
        Mix_Resume(source.backendSlot);
    }
}

void MixerAudioBackend::ApplyVolume(AudioSource& source) {
    if (source.backendSlot >= 0) ApplyVolume(source.backendSlot, source);
}

void MixerAudioBackend::Update() {
    if (!_waiting.empty()) {
        auto waiting = _waiting;
        for (AudioSource* source : waiting) {
            if (!source->clip() || !source->clip()->SamplesReady()) continue;
            _waiting.erase(std::remove(_waiting.begin(), _waiting.end(), source), _waiting.end());
            if (!source->isPlaying() && !source->isPaused()) continue;
            Start(*source);
            if (source->isPaused()) SetPaused(*source, true);
        }
    }
    for (size_t i = 0; i < _voices.size(); ++i) {
        Voice& v = _voices[i];
        if (!v.busy) continue;
        const int channel = static_cast<int>(i);
        if (v.source) {
            // The mixer resets a channel's volume when its start ramp ends; keep it at the source's.
            if (Mix_FadingChannel(channel) == MIX_NO_FADING) ApplyVolume(channel, *v.source);
        } else if (!Mix_Playing(channel)) {
            v = Voice{};
        }
    }
}

int MixerAudioBackend::PlayingChannels() const { return Mix_Playing(-1); }

int MixerAudioBackend::ChannelVolume(const AudioSource& source) const {
    if (source.backendSlot < 0) return -1;
    return Mix_Volume(source.backendSlot, -1);
}

}  // namespace Engine
