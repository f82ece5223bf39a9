/*
 * Converts the catalogue enums to their names and back. Parsing keeps no name table of its own: it
 * compares the text with ToString for each listed member, so both directions share one spelling.
 */
#include "game/player_data/catalogue_types.h"

namespace Scriptable {

const char* ToString(UnlockSkinType type) {
    switch (type) {
        case UnlockSkinType::Coin: return "Coin";
        case UnlockSkinType::Level: return "Level";
        case UnlockSkinType::Spin: return "Spin";
        case UnlockSkinType::DailyGift: return "DailyGift";
        case UnlockSkinType::None: return "None";
    }
    // Reached only by a value outside the enumerators, such as a cast 4. With no default case, a
    // compiler can warn when a new member is not handled.
    return "?";
}

const char* ToString(LocationType location) {
    switch (location) {
        case LocationType::Premium: return "Premium";
        case LocationType::Rescue: return "Rescue";
        case LocationType::Purchase: return "Purchase";
    }
    return "?";
}

const char* ToString(ItemType type) {
    switch (type) {
        case ItemType::Coin: return "Coin";
        case ItemType::Heart: return "Heart";
        case ItemType::Skin: return "Skin";
    }
    return "?";
}

// A new member must be added to this list as well as to ToString, or its name will not parse. The
// comparison is case-sensitive: "Spin" matches, "spin" does not.
std::optional<UnlockSkinType> UnlockSkinTypeFromString(const std::string& name) {
    for (auto t : {UnlockSkinType::Coin, UnlockSkinType::Level, UnlockSkinType::Spin, UnlockSkinType::DailyGift,
                   UnlockSkinType::None}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}

std::optional<LocationType> LocationTypeFromString(const std::string& name) {
    for (auto l : {LocationType::Premium, LocationType::Rescue, LocationType::Purchase}) {
        if (name == ToString(l)) return l;
    }
    return std::nullopt;
}

std::optional<ItemType> ItemTypeFromString(const std::string& name) {
    for (auto t : {ItemType::Coin, ItemType::Heart, ItemType::Skin}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}

}  // namespace Scriptable
