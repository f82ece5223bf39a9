/*
 * Turns JSON presets into functions that set members of a ParticleEmitter, and keeps them by name
 * in one process-wide library. Every field is decoded and checked while its document is parsed, so
 * running a preset later only assigns stored values and needs neither the JSON nor its file.
 * Lookups load the content folder on demand, while definitions added from memory or by code go
 * into the library without triggering that load. File presets may not take a name owned by another
 * file, but either kind can replace a code preset.
 */
#include "engine/render/particle_presets.h"

#include <spdlog/spdlog.h>

#include <map>
#include <sstream>

#include "engine/content/content_error.h"
#include "engine/content/content_file.h"
#include "engine/content/field_codec.h"
#include "engine/core/paths.h"
#include "engine/render/particle_emitter.h"

namespace Engine {
namespace {

using json = nlohmann::json;
using Setup = ParticlePresets::Setup;

// The file label also decides who may redefine the entry: AddDefinitions refuses a different
// non-empty label, but accepts the same one or an empty one.
struct Entry {
    std::string file;  // empty for presets registered by code
    Setup setup;
};

struct Library {
    // Set by a folder load only; Register and AddDefinitions leave it alone, so a lookup after
    // them still reads the content folder.
    bool loaded = false;
    std::map<std::string, Entry> entries;
};

Library& L() {
    // Built on first call, so presets can be registered even while other static objects are being
    // initialised.
    static Library lib;
    return lib;
}

// Reads one field of a preset into a setter of the emitter's member, after the field's own check.
using FieldReader = std::function<Setup(const json&, const ReadContext&)>;

// V is deduced from the member pointer when there is no check. With a named function or lambda as
// the check it must be spelled out, as in Member<float>, because deduction cannot see through the
// conversion to std::function.
template <class V>
FieldReader Member(V ParticleEmitter::*member, std::function<void(const V&, const json&, const ReadContext&)> check = {}) {
    return [member, check](const json& v, const ReadContext& ctx) -> Setup {
        V value{};
        FieldCodec<V>::Read(v, value, ctx);
        if (check) check(value, v, ctx);
        // The decoded value is captured by copy, so the setter outlives the JSON document it came
        // from.
        return [member, value](ParticleEmitter& e) { e.*member = value; };
    };
}

template <class N>
void AtLeast(N value, N least, const json& v, const ReadContext& ctx) {
    if (value < least) {
        // Streaming prints a float limit as 0, where std::to_string would give 0.000000.
        std::ostringstream s;
        s << least;
        ctx.Fail("must be " + s.str() + " or more, got " + v.dump());
    }
}

void NotNegative(const float& f, const json& v, const ReadContext& ctx) { AtLeast(f, 0.0f, v, ctx); }
void Positive(const float& f, const json& v, const ReadContext& ctx) {
    if (f <= 0) ctx.Fail("must be more than 0, got " + v.dump());
}
// A [min, max] range of values picked per particle.
void MinMax(const Vec2& r, const json& v, const ReadContext& ctx) {
    // Equal ends pass and give a fixed value: [0.5, 0.5] is accepted, [2, 1] and [-1, 1] are not.
    if (r.x < 0 || r.y < r.x) ctx.Fail("expected [min, max] with 0 <= min <= max, got " + v.dump());
}
void BothNotNegative(const Vec2& r, const json& v, const ReadContext& ctx) {
    if (r.x < 0 || r.y < 0) ctx.Fail("expected two sizes of 0 or more, got " + v.dump());
}
template <class T>
void NotEmpty(const std::vector<T>& list, const json& v, const ReadContext& ctx) {
    if (list.empty()) ctx.Fail("expected at least one value, got " + v.dump());
}

// The fields a preset may set: the look and timing of an effect, not where or how often an instance plays.
const std::map<std::string, FieldReader>& Fields() {
    // A key missing here is an error in a preset, so a new emitter field must be added before
    // content can use it. Gravity and direction carry no check because negative values are valid;
    // the emitter's own default gravity is (0, -4).
    static const std::map<std::string, FieldReader> fields = {
        {"shape", Member(&ParticleEmitter::shape)},
        {"loop", Member(&ParticleEmitter::loop)},
        {"duration", Member<float>(&ParticleEmitter::duration, Positive)},
        {"rate", Member<float>(&ParticleEmitter::rate, NotNegative)},
        {"burstCount", Member<int>(&ParticleEmitter::burstCount,
                                   [](const int& n, const json& v, const ReadContext& ctx) { AtLeast(n, 0, v, ctx); })},
        {"burstInterval", Member<float>(&ParticleEmitter::burstInterval, NotNegative)},
        {"burstRadius", Member<float>(&ParticleEmitter::burstRadius, NotNegative)},
        {"colorPerBurst", Member(&ParticleEmitter::colorPerBurst)},
        {"lifetime", Member<Vec2>(&ParticleEmitter::lifetime,
                                  [](const Vec2& r, const json& v, const ReadContext& ctx) {
                                      MinMax(r, v, ctx);
                                      // MinMax lets a minimum of 0 through, so [0, 1] gets this
                                      // far and fails here. The maximum needs no test, being at
                                      // least the minimum.
                                      if (r.x <= 0) ctx.Fail("a particle must live more than 0 s, got " + v.dump());
                                  })},
        {"speed", Member<Vec2>(&ParticleEmitter::speed, MinMax)},
        {"direction", Member(&ParticleEmitter::direction)},
        {"spread", Member<float>(&ParticleEmitter::spread, NotNegative)},
        {"gravity", Member(&ParticleEmitter::gravity)},
        {"drag", Member<float>(&ParticleEmitter::drag, NotNegative)},
        {"startSize", Member<Vec2>(&ParticleEmitter::startSize, MinMax)},
        {"sizeOverLife", Member<std::vector<float>>(&ParticleEmitter::sizeOverLife,
                                                    [](const std::vector<float>& keys, const json& v, const ReadContext& ctx) {
                                                        NotEmpty(keys, v, ctx);
                                                        for (float k : keys) {
                                                            if (k < 0) ctx.Fail("sizes must be 0 or more, got " + v.dump());
                                                        }
                                                    })},
        {"startColors", Member<std::vector<Color>>(&ParticleEmitter::startColors, NotEmpty<Color>)},
        {"colorOverLife", Member<std::vector<Color>>(&ParticleEmitter::colorOverLife, NotEmpty<Color>)},
        {"angularSpeed", Member<Vec2>(&ParticleEmitter::angularSpeed, MinMax)},
        {"emitRadius", Member<float>(&ParticleEmitter::emitRadius, NotNegative)},
        {"emitBox", Member<Vec2>(&ParticleEmitter::emitBox, BothNotNegative)},
        {"sparkStretch", Member<float>(&ParticleEmitter::sparkStretch, NotNegative)},
    };
    return fields;
}

// An empty object is valid and yields a setup that changes nothing, leaving the emitter's
// defaults.
Setup ParsePreset(const json& value, const std::string& name, const std::string& file) {
    if (!value.is_object()) throw ContentError::At(file, name, "", "expected an object of fields, got " + value.dump());
    std::vector<Setup> steps;
    for (auto it = value.begin(); it != value.end(); ++it) {
        ReadContext ctx{file, name, it.key()};
        auto field = Fields().find(it.key());
        if (field == Fields().end()) {
            std::string known;
            for (const auto& [k, reader] : Fields()) known += (known.empty() ? "" : ", ") + k;
            // Fail has to leave by throwing, since field is dereferenced right after this block.
            ctx.Fail("unknown field (a preset sets: " + known + ")");
        }
        steps.push_back(field->second(it.value(), ctx));
    }
    // Each step writes a different member, so the order they run in does not affect the result.
    return [steps = std::move(steps)](ParticleEmitter& e) {
        for (const auto& step : steps) step(e);
    };
}

// Labels serve as file identity in the duplicate check as well as in errors. With a content root
// of /game/content, /game/content/particles/a.json becomes particles/a.json; a file outside the
// root gives a path starting with "..", so its full path is used.
std::string Label(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Paths::ContentRoot(), ec);
    if (!ec && !rel.empty() && rel.native()[0] != '.') return rel.generic_string();
    return file.string();
}

void EnsureLoaded() {
    if (L().loaded) return;
    // Set before loading, so a missing folder, where LoadFolder returns early, is warned about
    // once and not on every lookup.
    L().loaded = true;
    try {
        ParticlePresets::LoadFolder(Paths::Content("particles"));
    } catch (...) {
        // After a broken file the next lookup tries again. Files read before it keep their
        // entries, and reading them again is no conflict because their labels match.
        L().loaded = false;
        throw;
    }
}

}  // namespace

void ParticlePresets::AddDefinitions(const json& doc, const std::string& fileLabel) {
    if (!doc.is_object()) throw ContentError::At(fileLabel, "", "", "expected an object of particle presets by name");
    // Check the whole file before taking any of it, so a broken file leaves the library as it was.
    std::vector<std::pair<std::string, Setup>> parsed;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().empty()) throw ContentError::At(fileLabel, "", "", "a particle preset needs a name");
        auto existing = L().entries.find(it.key());
        // Loading the same file again replaces its presets; names since removed from it stay until
        // Clear.
        if (existing != L().entries.end() && !existing->second.file.empty() && existing->second.file != fileLabel) {
            throw ContentError::At(fileLabel, it.key(), "",
                                   "a particle preset of this name is already defined in " + existing->second.file);
        }
        parsed.emplace_back(it.key(), ParsePreset(it.value(), it.key(), fileLabel));
    }
    for (auto& [name, setup] : parsed) L().entries[name] = Entry{fileLabel, std::move(setup)};
}

void ParticlePresets::LoadFile(const std::filesystem::path& file) {
    const std::string label = Label(file);
    AddDefinitions(ReadContentJson(file, label), label);
}

void ParticlePresets::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        spdlog::warn("no particle folder at {}; effects will use the emitter's defaults", folder.string());
        return;
    }
    for (auto& f : ContentJsonFiles(folder)) LoadFile(f);
    // A direct call counts as the load too, so after reading another folder lookups no longer
    // fetch the default one.
    L().loaded = true;
}

const Setup* ParticlePresets::Find(const std::string& name) {
    EnsureLoaded();
    auto it = L().entries.find(name);
    // The pointer refers into the map and stays valid as other presets are added, but not past
    // Clear. Redefining the same name changes the setup it points to.
    return it == L().entries.end() ? nullptr : &it->second.setup;
}

// Can load the folder, and so throw, just as Find does.
bool ParticlePresets::Has(const std::string& name) { return Find(name) != nullptr; }

std::vector<std::string> ParticlePresets::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    // Names come out sorted, as the map keeps them.
    for (auto& [name, e] : L().entries) out.push_back(name);
    return out;
}

void ParticlePresets::Register(const std::string& name, Setup setup) { L().entries[name] = Entry{"", std::move(setup)}; }

// Presets made with Register are dropped too, and unlike those from the content folder they do not
// come back on the next lookup.
void ParticlePresets::Clear() {
    L().entries.clear();
    L().loaded = false;
}

}  // namespace Engine
