#pragma once
// SoundCache: synthesized clips kept on disk between runs, so a sound is made once per machine rather than
// once per start. One file per clip under $XDG_CACHE_HOME/twinroll/sounds (else ~/.cache/twinroll/sounds),
// named by a hash of everything its samples depend on (the clip's name, its definition, the drum kits a tune
// plays, and the synthesizer's version). A file that is missing, short or of another shape is ignored and
// made again; a cache that cannot be written only costs the time of making the sound next run.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SoundCache {
public:
    // Bump when the synthesizer's output changes for the same definition: every cached clip is made again.
    static constexpr int SYNTH_VERSION = 1;

    // The folder in use; empty when the cache is off (no home folder).
    static std::filesystem::path Folder();
    // Another folder (tests, tools); empty turns the cache off.
    static void SetFolder(const std::filesystem::path& folder);
    // Back to the user's cache folder.
    static void UseDefaultFolder();

    // The key of a clip whose samples depend on exactly these bytes.
    static std::string Key(std::string_view what);
    // The cached samples of key, when a file of that shape (channels, frames) is there.
    static bool Load(const std::string& key, int channels, size_t frames, std::vector<float>& samples);
    // Keeps samples under key (written whole to a temporary file, then renamed into place).
    static void Store(const std::string& key, int channels, const std::vector<float>& samples);
};

}  // namespace Engine
