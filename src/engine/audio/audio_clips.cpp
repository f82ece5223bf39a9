#include "engine/audio/audio_clips.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>

#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_definition.h"
#include "engine/content/content_error.h"
#include "engine/content/content_file.h"
#include "engine/core/paths.h"

namespace Engine {
namespace {

struct Entry {
    std::unique_ptr<SoundDefinition> definition;  // null for clips added by code
    std::string source;                           // the definition as written (the cache key's part)
    std::shared_ptr<AudioClip> clip;              // made on first use; its samples on first need
};

struct Library {
    bool loaded = false;
    std::map<std::string, Entry> entries;
    std::set<std::string> reportedMissing;
};

Library& L() {
    static Library lib;
    return lib;
}

std::string Label(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Paths::ContentRoot(), ec);
    if (!ec && !rel.empty() && rel.native()[0] != '.') return rel.generic_string();
    return file.string();
}

void EnsureLoaded() {
    if (L().loaded) return;
    L().loaded = true;
    try {
        AudioClips::LoadFolder(Paths::Content("sounds"));
    } catch (...) {
        // Try again next time: the designer may fix the file while the game runs.
        L().loaded = false;
        throw;
    }
}

const SoundDefinition* FindKit(const std::string& name) {
    auto it = L().entries.find(name);
    return it != L().entries.end() ? it->second.definition.get() : nullptr;
}

bool IsKit(const Entry& e) { return e.definition && e.definition->kit; }

// What a clip's samples depend on: its name (noise is seeded by it), its definition and, for a tune, the kits.
std::string CacheKey(const std::string& name, const Entry& e) {
    std::string what = name + "\n" + e.source;
    if (e.definition->music) {
        for (const auto& [kitName, kit] : L().entries) {
            if (IsKit(kit)) what += "\n" + kitName + "\n" + kit.source;
        }
    }
    return SoundCache::Key(what);
}

// A tune's drum kits may be defined in any sound file, so they are looked up once all are read, and again
// before rendering (for definitions added one file at a time). The clip knows its length now; its samples are
// made when first needed (a device playing it), from the disk cache or by the synthesizer, which works on a
// copy of the definition so the library may change meanwhile.
void Render(const std::string& name, Entry& e) {
    if (e.clip || !e.definition) return;
    if (e.definition->music) e.definition->UseKits(FindKit);
    e.definition->CheckRenderable();
    auto definition = std::make_shared<const SoundDefinition>(*e.definition);
    const int channels = definition->Channels();
    const size_t frames = definition->FrameCount();
    e.clip = std::make_shared<AudioClip>(name, channels, frames, [definition, key = CacheKey(name, e), channels, frames] {
        std::vector<float> samples;
        if (SoundCache::Load(key, channels, frames, samples)) return samples;
        samples = definition->RenderSamples();
        SoundCache::Store(key, channels, samples);
        return samples;
    });
}

}  // namespace

void AudioClips::AddDefinitions(const nlohmann::json& doc, const std::string& fileLabel) {
    if (!doc.is_object()) throw ContentError::At(fileLabel, "", "", "expected an object of sound clips by name");
    // Check the whole file before taking any of it, so a broken file leaves the library as it was.
    std::vector<std::pair<std::unique_ptr<SoundDefinition>, std::string>> parsed;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().empty()) throw ContentError::At(fileLabel, "", "", "a sound clip needs a name");
        auto existing = L().entries.find(it.key());
        if (existing != L().entries.end() && existing->second.definition) {
            throw ContentError::At(fileLabel, it.key(), "",
                                   "a clip of this name is already defined in " + existing->second.definition->file);
        }
        parsed.emplace_back(std::make_unique<SoundDefinition>(SoundDefinition::Parse(it.value(), it.key(), fileLabel)),
                            it.value().dump());
    }
    for (auto& [def, source] : parsed) {
        std::string name = def->name;
        L().entries[name] = Entry{std::move(def), std::move(source), nullptr};
        L().reportedMissing.erase(name);
    }
}

void AudioClips::LoadFile(const std::filesystem::path& file) {
    const std::string label = Label(file);
    AddDefinitions(ReadContentJson(file, label), label);
}

void AudioClips::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        spdlog::warn("no sound folder at {}; the game will be silent", folder.string());
        return;
    }
    for (auto& f : ContentJsonFiles(folder)) LoadFile(f);
    for (auto& [name, e] : L().entries) {
        if (e.definition && e.definition->music) e.definition->UseKits(FindKit);
    }
    L().loaded = true;
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
    EnsureLoaded();
    auto it = L().entries.find(name);
    if (it == L().entries.end()) {
        if (L().reportedMissing.insert(name).second) spdlog::warn("no sound clip named '{}'", name);
        return nullptr;
    }
    Entry& e = it->second;
    if (IsKit(e)) {
        if (L().reportedMissing.insert(name).second) spdlog::warn("'{}' is a drum kit, not a sound clip", name);
        return nullptr;
    }
    Render(it->first, e);
    return e.clip;
}

bool AudioClips::Has(const std::string& name) {
    EnsureLoaded();
    auto it = L().entries.find(name);
    return it != L().entries.end() && !IsKit(it->second);
}

std::vector<std::string> AudioClips::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [name, e] : L().entries) {
        if (!IsKit(e)) out.push_back(name);
    }
    return out;
}

void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    L().entries[name] = Entry{nullptr, "", std::move(clip)};
    L().reportedMissing.erase(name);
}

void AudioClips::Preload() {
    EnsureLoaded();
    for (auto& [name, e] : L().entries) {
        if (IsKit(e)) continue;
        Render(name, e);
        e.clip->RequestSamples();
    }
}

void AudioClips::Clear() {
    L().entries.clear();
    L().reportedMissing.clear();
    L().loaded = false;
}

}  // namespace Engine
