#pragma once
// The small types shared by the content catalogues: how a skin is obtained, which skin tab lists it, and a
// reward (coins, hearts or a skin).
#include <cstdint>
#include <optional>
#include <string>

namespace Scriptable {

enum class UnlockSkinType : int32_t {
    Coin = 0,       // bought with coins in the purchase tab
    Level = 1,      // rescued by winning the level in unlockValue
    Spin = 2,       // won on the lucky spin
    DailyGift = 3,  // received from the daily gift
    None = 5,       // not obtainable in any of these ways
};

enum class LocationType : int32_t { Premium = 0, Rescue = 1, Purchase = 2 };

enum class ItemType : int32_t { Coin = 0, Heart = 1, Skin = 2 };

// One reward: a number of coins or lives, or the number of the skin granted (skin "12" for value 12).
struct Gift {
    ItemType type = ItemType::Coin;
    int32_t value = 0;

    bool operator==(const Gift&) const = default;
};

const char* ToString(UnlockSkinType type);
const char* ToString(LocationType location);
const char* ToString(ItemType type);
// Parse the member names above ("DailyGift"); empty for anything else.
std::optional<UnlockSkinType> UnlockSkinTypeFromString(const std::string& name);
std::optional<LocationType> LocationTypeFromString(const std::string& name);
std::optional<ItemType> ItemTypeFromString(const std::string& name);

}  // namespace Scriptable
