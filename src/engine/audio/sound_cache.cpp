/*
 * Stores rendered float samples as raw binary files, one per key, and reads them back when magic,
 * channel count and frame count all match. Load and Store both get their path through FileOf and
 * Folder, which read one process-wide folder setting guarded by a mutex. An empty folder turns
 * both into no-ops. Failures never throw from the file steps here: Load answers false and Store
 * gives up, leaving at most a debug log line.
 */
#include "engine/audio/sound_cache.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>

namespace Engine {
namespace {

constexpr char MAGIC[8] = {'T', 'W', 'R', 'S', 'N', 'D', '1', '\0'};

// Written and read as raw memory, so the fields' order and sizes are the file format. reserved
// fills the four bytes before the 8-byte frames; Store leaves it zero and Load does not look at
// it.
struct Header {
    char magic[8];
    uint32_t channels;
    uint32_t reserved;
    uint64_t frames;
};

struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;  // unset: the user's cache folder
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "twinroll" / "sounds";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".cache" / "twinroll" / "sounds";
    }
    return {};
}

std::filesystem::path FileOf(const std::string& key) {
    // Folder() takes the non-recursive mutex, so this must not be called while it is held. An
    // empty path is passed on as it is, which callers read as "cache off".
    const auto folder = SoundCache::Folder();
    return folder.empty() ? folder : folder / (key + ".pcm");
}

}  // namespace

std::filesystem::path SoundCache::Folder() {
    std::lock_guard lock(S().mutex);
    if (!S().folder) S().folder = DefaultFolder();
    return *S().folder;
}

void SoundCache::SetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(S().mutex);
    S().folder = folder;
}

void SoundCache::UseDefaultFolder() {
    std::lock_guard lock(S().mutex);
    S().folder.reset();
}

std::string SoundCache::Key(std::string_view what) {
    // 64-bit FNV-1a over the version and the bytes.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    // The newline ends the version text, so its digits cannot run into the bytes of what.
    mix("twinroll-sound-v" + std::to_string(SYNTH_VERSION) + "\n");
    mix(what);
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

bool SoundCache::Load(const std::string& key, int channels, size_t frames, std::vector<float>& samples) {
    const auto file = FileOf(key);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // The shape is checked before the buffer is allocated, so the allocation's size comes from the
    // caller and not from the file.
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.channels != static_cast<uint32_t>(channels) ||
        h.frames != frames) {
        return false;
    }
    // Read into a local vector first: a truncated file returns false with the caller's samples
    // untouched.
    std::vector<float> read(frames * static_cast<size_t>(channels));
    if (!in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size() * sizeof(float))))
        return false;
    samples = std::move(read);
    return true;
}

void SoundCache::Store(const std::string& key, int channels, const std::vector<float>& samples) {
    const auto file = FileOf(key);
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Another copy of the game may be writing the same clip: each writes its own temporary file.
    const auto temp = file.parent_path() / (key + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, MAGIC, sizeof MAGIC);
        h.channels = static_cast<uint32_t>(channels);
        // channels must not be zero here; samples are interleaved, so 200 floats in 2 channels are
        // 100 frames.
        h.frames = samples.size() / static_cast<size_t>(channels);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
        if (!out) {
            spdlog::debug("sound cache: cannot write {}", temp.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // The temporary file sits in the same folder, so the rename swaps the whole file in and a
    // reader does not meet a half-written one under the final name.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        spdlog::debug("sound cache: cannot keep {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
    }
}

}  // namespace Engine
