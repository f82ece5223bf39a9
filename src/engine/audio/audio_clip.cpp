/*
 * Holds one sound's samples, given up front or made later by a synthesizer, and converts them to
 * 16-bit for a device or a WAV file. Peak and both conversions go through samples(), which makes
 * missing samples on the calling thread, while RequestSamples hands that work to the sound worker.
 * Both paths meet in MakeSamples, where one thread does the work and others wait.
 */
#include "engine/audio/audio_clip.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/sound_worker.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _samples(std::move(samples)) {
    // With at most two channels the excess is one sample, so one pop is enough: 5 stereo values
    // become 4, which is 2 frames.
    if (_samples.size() % static_cast<size_t>(_channels) != 0) _samples.pop_back();
    _frames = _samples.size() / static_cast<size_t>(_channels);
    _ready = true;
    _requested = true;
}

AudioClip::AudioClip(std::string name, int channels, size_t frameCount, Synthesizer synthesize)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _frames(frameCount), _synthesize(std::move(synthesize)) {
    if (!_synthesize || _frames == 0) {
        _synthesize = nullptr;
        _ready = true;
        _requested = true;
    }
}

void AudioClip::MakeSamples() const {
    // If the synthesizer throws, the once flag stays unset and a later samples() call tries again.
    // The release store comes last and pairs with the acquire load in SamplesReady, so a thread
    // that sees ready also sees the finished vector.
    std::call_once(_made, [this] {
        std::vector<float> made = _synthesize();
        made.resize(_frames * static_cast<size_t>(_channels), 0.0f);
        _samples = std::move(made);
        _synthesize = nullptr;
        _ready.store(true, std::memory_order_release);
    });
}

const std::vector<float>& AudioClip::samples() const {
    if (!SamplesReady()) MakeSamples();
    return _samples;
}

void AudioClip::RequestSamples() const {
    if (SamplesReady() || _requested.exchange(true)) return;
    // The captured shared_ptr keeps the clip alive until the job has run; shared_from_this needs a
    // clip already owned by a shared_ptr.
    SoundWorker::Post([clip = shared_from_this()] {
        try {
            clip->samples();
        } catch (const std::exception& e) {
            spdlog::error("sound '{}' could not be made: {}", clip->name(), e.what());
        }
    });
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

namespace {
int16_t ToInt16(float s) {
    s = std::clamp(s, -1.0f, 1.0f);
    // 0.5 becomes 16384 (16383.5 rounded away from zero) and -1 becomes -32767.
    return static_cast<int16_t>(std::lround(s * 32767.0f));
}
}  // namespace

std::vector<int16_t> AudioClip::ToStereoInt16() const {
    const std::vector<float>& samples = this->samples();
    std::vector<int16_t> out(frameCount() * 2);
    if (_channels == 2) {
        for (size_t i = 0; i < samples.size(); ++i) out[i] = ToInt16(samples[i]);
    } else {
        for (size_t i = 0; i < samples.size(); ++i) out[2 * i] = out[2 * i + 1] = ToInt16(samples[i]);
    }
    return out;
}

bool AudioClip::WriteWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        spdlog::error("cannot write sound '{}' to {}", _name, file.string());
        return false;
    }
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const std::vector<float>& samples = this->samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples. 100 mono samples are 200 bytes, giving 236.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(_channels));
    u32(SAMPLE_RATE);
    u32(SAMPLE_RATE * _channels * 2);
    u16(static_cast<uint16_t>(_channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : samples) u16(static_cast<uint16_t>(ToInt16(s)));
    if (!out) {
        spdlog::error("cannot write sound '{}' to {}", _name, file.string());
        return false;
    }
    return true;
}

}  // namespace Engine
