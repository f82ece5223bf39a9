#pragma once
// A table of gift skins in the format the content keeps; the gift popup builds its offer from the skin
// catalogue instead, so nothing in the game reads this table yet.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace Scriptable {

class SkinData;

struct GiftInfo {
    std::string skinName;
    bool isSpecial = false;
    int32_t unlockValue = 0;

    bool operator==(const GiftInfo&) const = default;
};

class GiftData {
public:
    // The shipped table, found through Engine::Assets::FindFirst<GiftData>().
    static constexpr const char* CONTENT_PATH = "catalogues/gifts.json";

    std::vector<GiftInfo> giftList;

    // Throws Engine::ContentError naming the file, the entry and the field.
    static std::shared_ptr<GiftData> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<GiftData> FromJson(const nlohmann::json& json, const std::string& file);
};

// The gift popup's offer: five skins behind five doors, drawn once from the skin catalogue.
struct GiftDraw {
    static constexpr int GIFT_COUNT = 5;
    static constexpr int32_t NORMAL_ADS = 3;   // ads that earn a normal skin
    static constexpr int32_t PREMIUM_ADS = 5;  // ads that earn a premium skin

    // Catalogue positions of five different skins: a fair coin picks 2 premium and 3 normal skins or 3 and
    // 2, each group drawn without repetition, then the five are shuffled. Skins already owned may be drawn.
    // Throws std::invalid_argument naming the group when the catalogue holds fewer than 3 premium or
    // 3 normal skins.
    static std::vector<int32_t> Draw(const SkinData& catalogue, std::mt19937_64& random);
    // Whether a stored offer still fits the catalogue: five different positions, each inside it and not a
    // rescue skin.
    static bool Fits(const std::vector<int32_t>& stored, const SkinData& catalogue);
};

}  // namespace Scriptable
