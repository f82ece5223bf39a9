#pragma once
// AudioClips: the game's library of sounds by name. The definitions in content/sounds/*.json are read and
// checked on first use (a broken one raises ContentError naming file, clip and field); each clip is made the
// first time it is asked for and then shared. A clip knows its length at once; its samples are synthesized
// (or read from the disk cache, SoundCache) only when something needs them: the first play on an audio
// device, on the sound worker. The null backend of headless runs only needs lengths.
//
// A sounds file is an object of clips by name: { "jump": {...}, "landing": {...} } (see SoundDefinition); a
// drum kit is defined among them, but is not a clip (Get, Has and Names leave it out).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {

class AudioClips {
public:
    // The clip of that name, or null (logged once per name) when no definition has it. Loads the content
    // folder first if nothing is loaded yet; throws ContentError when a definition there is broken.
    static std::shared_ptr<AudioClip> Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // Reads every *.json of folder (default: content/sounds), then finds the tunes' drum kits. Names must be
    // unique across the files.
    static void LoadFolder(const std::filesystem::path& folder);
    static void LoadFile(const std::filesystem::path& file);
    // Definitions from a document already in memory; fileLabel names it in errors.
    static void AddDefinitions(const nlohmann::json& doc, const std::string& fileLabel);
    // A clip made by code (tests, generated sounds); replaces a clip of the same name.
    static void Add(std::shared_ptr<AudioClip> clip);
    // Has the sound worker make every defined clip's samples now (so the first play of a long tune finds
    // them ready).
    static void Preload();
    // Forgets every definition and clip; the next Get loads the content folder again.
    static void Clear();
};

}  // namespace Engine
