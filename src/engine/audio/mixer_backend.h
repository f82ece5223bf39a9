#pragma once
// MixerAudioBackend: plays sources through SDL2_mixer. The device is opened once per process (44100 Hz,
// 16-bit stereo); each playing source gets a mixer channel of its own, its mute flag and volume are applied
// to that channel while it plays, and stops (and starts that begin mid-waveform) are ramped over a few
// milliseconds so they never click. A clip whose samples are not made yet is handed to the sound worker;
// its source starts sounding once they are, at the point its play time has reached by then.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace Engine {

class AudioClip;

class MixerAudioBackend : public AudioBackend {
public:
    // Null, logging why, when no device can be opened.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    std::string Name() const override { return "SDL2_mixer"; }
    void Start(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void SetPaused(AudioSource& source, bool paused) override;
    void ApplyVolume(AudioSource& source) override;
    void Update() override;

    // For tests and diagnostics: channels currently sounding.
    int PlayingChannels() const;
    // The mixer volume (0..128) of the channel a source plays on, or -1 when it has none.
    int ChannelVolume(const AudioSource& source) const;

    static constexpr int FADE_IN_MS = 4;
    static constexpr int FADE_OUT_MS = 8;

private:
    MixerAudioBackend() = default;
    struct Voice {
        AudioSource* source = nullptr;     // null once stopped
        std::shared_ptr<void> data;        // keeps the samples alive while the channel still reads them
        std::shared_ptr<void> offsetChunk; // a chunk that starts part-way into the clip
        bool busy = false;                 // playing, or fading out after a stop
    };
    int AcquireChannel();
    void ApplyVolume(int channel, const AudioSource& source);
    std::vector<Voice> _voices;
    std::vector<AudioSource*> _waiting;  // playing sources whose clip's samples are still being made
};

}  // namespace Engine
