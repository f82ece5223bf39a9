#pragma once
// SortingLayers: the ordered table of named drawing layers, back to front. Drawables name their layer; within
// a layer their sortingOrder decides, then the order they were created in.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class SortingLayers {
public:
    static constexpr const char* DEFAULT = "Default";
    // Replaces the table (back to front). "Default" is added at the front when missing, so every drawable
    // keeps a home.
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // Position in the table; an unknown name counts as "Default" and is logged once.
    static int IndexOf(const std::string& name);
    static bool Has(const std::string& name);
    // Back to "Background", "Default", "Foreground", "FX".
    static void Reset();
    // Changes whenever the table does (drawables cache their index against it).
    static uint64_t version();
};

}  // namespace Engine
