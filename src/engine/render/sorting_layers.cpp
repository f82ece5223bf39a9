/*
 * Keeps one ordered list of layer names for the whole process and turns a name into its position,
 * counted from the back. Set and Reset replace the list and raise the version, so an index cached
 * under an older version can be recognised as stale.
 */
#include "engine/render/sorting_layers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

namespace Engine {

namespace {
struct State {
    std::vector<std::string> names{"Background", "Default", "Foreground", "FX"};
    std::set<std::string> warned;
    uint64_t version = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), DEFAULT) == names.end()) names.insert(names.begin(), DEFAULT);
    S().names = std::move(names);
    S().warned.clear();
    ++S().version;
}

const std::vector<std::string>& SortingLayers::Names() { return S().names; }

int SortingLayers::IndexOf(const std::string& name) {
    auto& n = S().names;
    auto it = std::find(n.begin(), n.end(), name);
    if (it != n.end()) return int(it - n.begin());
    // insert reports true only when the name was not yet in the set, so repeated lookups log
    // nothing more until Set clears it.
    if (S().warned.insert(name).second) spdlog::warn("Unknown sorting layer '{}': drawn in '{}'", name, DEFAULT);
    return int(std::find(n.begin(), n.end(), DEFAULT) - n.begin());
}

bool SortingLayers::Has(const std::string& name) {
    auto& n = S().names;
    return std::find(n.begin(), n.end(), name) != n.end();
}

void SortingLayers::Reset() { Set({"Background", "Default", "Foreground", "FX"}); }

uint64_t SortingLayers::version() { return S().version; }

}  // namespace Engine
