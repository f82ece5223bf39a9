/*
 * Maps keys to their script names and back through one table built from the same list as the enum,
 * so a key's value is also its index.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
#define TWINROLL_KEY_NAME(name) #name,
    TWINROLL_KEYS(TWINROLL_KEY_NAME)
#undef TWINROLL_KEY_NAME
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    int index = static_cast<int>(key);
    // Key::Count and values outside the enum get entry 0, "Unknown".
    if (index < 0 || index >= KEY_COUNT) return KEY_NAMES[0];
    return KEY_NAMES[index];
}

std::optional<Key> ParseKey(std::string_view name) {
    // A lone digit matches no table name, so "7" becomes Digit0 + 7; this needs Digit0 to Digit9
    // to stay consecutive in the list.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (KEY_NAMES[i] == name) return static_cast<Key>(i);
    }
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (SameIgnoringCase(KEY_NAMES[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace Engine
