#pragma once
// AudioClip: one sound's samples (mono or stereo float PCM at 44100 Hz, interleaved), immutable once made.
// Clips are shared: sources and the output device hold them by shared_ptr while they play.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // samples are interleaved when channels is 2; a trailing half frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return SAMPLE_RATE; }
    size_t frameCount() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Seconds.
    float length() const { return static_cast<float>(frameCount()) / SAMPLE_RATE; }
    const std::vector<float>& samples() const { return _samples; }
    bool IsEmpty() const { return _samples.empty(); }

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
    std::string _name;
    int _channels;
    std::vector<float> _samples;
    mutable std::shared_ptr<void> _deviceData;
};

}  // namespace Engine
