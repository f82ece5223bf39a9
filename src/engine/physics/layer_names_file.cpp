/*
 * Reads the project's layer names into a table indexed by layer number, checking each entry
 * against the engine's names and the entries before it. The result holds just the project's names;
 * merging them with the engine's is left to the caller. Any broken entry throws, so no partly
 * filled table is returned.
 */
#include "engine/physics/layer_names_file.h"


#include "engine/content/content_error.h"
#include "engine/content/content_file.h"

namespace Engine {

LayerNames EngineLayerNames() {
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[Physics2D::IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
    names[5] = "UI";
    return names;
}

LayerNames ReadLayerNamesFile(const std::filesystem::path& file, const std::string& label) {
    LayerNames out;
    std::error_code ec;
    // The error_code overload doesn't throw, so a path that can't be examined counts as a missing
    // file and gives an empty table.
    if (!std::filesystem::exists(file, ec)) return out;
    const nlohmann::json doc = ReadContentJson(file, label);
    if (!doc.is_object()) throw ContentError::At(label, "", "", "expected {\"layers\": {\"<name>\": <0..31>, ...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "layers") throw ContentError::At(label, "", it.key(), "unknown field (expected: layers)");
    }
    if (!doc.contains("layers") || !doc["layers"].is_object()) {
        throw ContentError::At(label, "", "layers", "expected an object of layer numbers by name");
    }
    const LayerNames engine = EngineLayerNames();
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        const std::string field = "layers." + it.key();
        if (it.key().empty()) throw ContentError::At(label, "", field, "a layer needs a name");
        const nlohmann::json& v = it.value();
        // A number written as 6.0 is accepted as 6, while 6.5 is refused.
        const bool whole = v.is_number_integer() || (v.is_number_float() && v.get<double>() == static_cast<long long>(v.get<double>()));
        const long long n = whole ? v.get<long long>() : -1;
        if (!whole || n < 0 || n >= Physics2D::LAYER_COUNT) {
            throw ContentError::At(label, "", field, "expected a layer number 0..31, got " + v.dump());
        }
        const size_t layer = static_cast<size_t>(n);
        // {"Ground": 5} fails here because the engine calls layer 5 UI. The cast gives both
        // pointers one type, which the braced list needs.
        for (const LayerNames* taken : {&engine, static_cast<const LayerNames*>(&out)}) {
            if (!(*taken)[layer].empty()) {
                throw ContentError::At(label, "", field,
                                       "layer " + std::to_string(n) + " is already named '" + (*taken)[layer] + "'" +
                                           (taken == &engine ? " by the engine" : ""));
            }
        }
        // Catches an engine name given to another number, such as {"UI": 6}, which the slot check
        // above lets through.
        for (size_t i = 0; i < engine.size(); ++i) {
            if (engine[i] == it.key()) {
                throw ContentError::At(label, "", field, "the engine's layer " + std::to_string(i) + " has this name");
            }
        }
        out[layer] = it.key();
    }
    return out;
}

}  // namespace Engine
