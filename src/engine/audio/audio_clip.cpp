#include "engine/audio/audio_clip.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels == 2 ? 2 : 1), _samples(std::move(samples)) {
    if (_samples.size() % static_cast<size_t>(_channels) != 0) _samples.pop_back();
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : _samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

namespace {
int16_t ToInt16(float s) {
    s = std::clamp(s, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(s * 32767.0f));
}
}  // namespace

std::vector<int16_t> AudioClip::ToStereoInt16() const {
    std::vector<int16_t> out(frameCount() * 2);
    if (_channels == 2) {
        for (size_t i = 0; i < _samples.size(); ++i) out[i] = ToInt16(_samples[i]);
    } else {
        for (size_t i = 0; i < _samples.size(); ++i) out[2 * i] = out[2 * i + 1] = ToInt16(_samples[i]);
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
    const uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    out.write("RIFF", 4);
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
    for (float s : _samples) u16(static_cast<uint16_t>(ToInt16(s)));
    if (!out) {
        spdlog::error("cannot write sound '{}' to {}", _name, file.string());
        return false;
    }
    return true;
}

}  // namespace Engine
