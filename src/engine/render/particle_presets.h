#pragma once
// ParticlePresets: the named particle effects (dust, sparks, ...) the game's content/particles/*.json define,
// read and checked on first use (a broken file raises ContentError naming file, preset, field and value).
// A ParticleEmitter names one in its "preset" field; the engine itself defines none.
//
// A particles file is an object of presets by name; each sets some of the emitter's look and timing, the rest
// keep the emitter's defaults:
//   "dust": { "shape": "Circle", "loop": false, "duration": 0.1, "rate": 0, "burstCount": 8,
//             "burstInterval": 0, "burstRadius": 0, "colorPerBurst": false, "lifetime": [0.35, 0.6],
//             "speed": [0.4, 1.2], "direction": 90, "spread": 150, "gravity": [0, 0.6], "drag": 2.5,
//             "startSize": [0.14, 0.24], "sizeOverLife": [0.6, 1.2, 1.5], "startColors": ["#EFE4D0"],
//             "colorOverLife": [[1, 1, 1, 0.85], [1, 1, 1, 0]], "angularSpeed": [0, 0], "emitRadius": 0,
//             "emitBox": [0.5, 0.05], "sparkStretch": 0.08 }
//   Ranges ([min, max]) are picked from per particle; "...OverLife" keys are spread evenly over its life.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class ParticleEmitter;

class ParticlePresets {
public:
    // Sets a preset's values on an emitter (already reset to the emitter's defaults).
    using Setup = std::function<void(ParticleEmitter&)>;

    // The preset of that name, or null. Loads the content folder first if nothing is loaded yet; throws
    // ContentError when a file there is broken.
    static const Setup* Find(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // Reads every *.json of folder (default: content/particles). Names must be unique across the files.
    static void LoadFolder(const std::filesystem::path& folder);
    static void LoadFile(const std::filesystem::path& file);
    // Presets from a document already in memory; fileLabel names it in errors. A broken document adds none.
    static void AddDefinitions(const nlohmann::json& doc, const std::string& fileLabel);
    // A preset made by code (tests, tools); replaces one of the same name.
    static void Register(const std::string& name, Setup setup);
    // Forgets every preset; the next lookup loads the content folder again.
    static void Clear();
};

}  // namespace Engine
