#pragma once
// The lucky-spin wheel: its segments in wheel order (one every 45 degrees for eight segments).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/player_data/catalogue_types.h"

namespace Scriptable {

struct SpinItemData {
    ItemType type = ItemType::Coin;
    int32_t value = 0;
    // The segment a player's very first spin lands on.
    bool isFirstReward = false;
    // A random spin never lands here.
    bool neverReward = false;

    bool operator==(const SpinItemData&) const = default;
};

class LuckySpinData {
public:
    // The shipped table, found through Engine::Assets::FindFirst<LuckySpinData>().
    static constexpr const char* CONTENT_PATH = "catalogues/lucky_spin.json";

    std::vector<SpinItemData> data;

    // Draws an integer in [0, count); Engine::Random::Range by default.
    using RandomIndex = std::function<int(int count)>;

    // The first segment marked isFirstReward, or -1.
    int FirstRewardIndex() const;
    // The segment a spin lands on, given its number among the player's spins (1 for the very first, which
    // always takes the first prize): otherwise every segment not marked neverReward is equally likely and a
    // neverReward one is never chosen. -1 when no segment qualifies (a table the loader would refuse).
    int ChooseIndex(int64_t spinNumber, const RandomIndex& random = {}) const;

    // The wheel must have a first-spin segment and at least one segment a random spin can land on.
    // Throws Engine::ContentError naming the file, the entry and the field.
    static std::shared_ptr<LuckySpinData> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<LuckySpinData> FromJson(const nlohmann::json& json, const std::string& file);
};

}  // namespace Scriptable
