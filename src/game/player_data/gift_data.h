#pragma once
// A table of gift skins in the format the content keeps; the gift popup builds its offer from the skin
// catalogue instead, so nothing in the game reads this table yet.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Scriptable {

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

}  // namespace Scriptable
