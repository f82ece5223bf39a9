#pragma once
// AudioClip: one sound's samples (mono or stereo float PCM at 44100 Hz, interleaved), immutable once made.
// Clips are shared: sources and the output device hold them by shared_ptr while they play. A synthesized
// clip knows its length at once and makes its samples only when something needs them (the first play on a
// device), on the sound worker or on the thread that asks first; headless runs never make them.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // Makes the interleaved samples of a clip made later; it must give frameCount * channels of them (fewer are
    // padded with silence, more cut).
    using Synthesizer = std::function<std::vector<float>()>;

    // samples are interleaved when channels is 2; a trailing half frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip of that length whose samples synthesize makes on first need.
    AudioClip(std::string name, int channels, size_t frameCount, Synthesizer synthesize);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return SAMPLE_RATE; }
    size_t frameCount() const { return _frames; }
    // Seconds.
    float length() const { return static_cast<float>(frameCount()) / SAMPLE_RATE; }
    // Makes the samples first when they are not made yet (waiting for the sound worker if it is at it).
    const std::vector<float>& samples() const;
    bool IsEmpty() const { return _frames == 0; }
    // Whether the samples are made, so samples() returns at once.
    bool SamplesReady() const { return _ready.load(std::memory_order_acquire); }
    // Has the sound worker make the samples (once), without waiting for it.
    void RequestSamples() const;

    // Largest absolute sample value.
    float Peak() const;
    // Interleaved signed 16-bit stereo, the output device's format (mono is copied to both sides).
    std::vector<int16_t> ToStereoInt16() const;
    // Writes a 16-bit PCM WAV file (for listening to or measuring a sound outside the game). Returns false,
    // logging why, when the file cannot be written.
    bool WriteWav(const std::filesystem::path& file) const;

    // Data the output device keeps with the clip (its converted samples). Only audio backends use it.
    const std::shared_ptr<void>& deviceData() const { return _deviceData; }
    void SetDeviceData(std::shared_ptr<void> data) const { _deviceData = std::move(data); }

private:
    void MakeSamples() const;

    std::string _name;
    int _channels;
    size_t _frames;
    mutable std::vector<float> _samples;
    mutable Synthesizer _synthesize;
    mutable std::once_flag _made;
    mutable std::atomic<bool> _ready{false};
    mutable std::atomic<bool> _requested{false};
    mutable std::shared_ptr<void> _deviceData;
};

}  // namespace Engine
