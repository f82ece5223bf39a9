#pragma once
// The skin catalogue: every skin the player can wear, how each is obtained and which skin tab lists it, and
// the coin prices. The skins themselves (their look) live in the balls' skeleton file; a catalogue skin N is
// worn as the skeleton skin "N_1" by the red ball and "N_2" by the blue ball.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/player_data/catalogue_types.h"
#include "game/utilities/singleton_scriptable_object.h"

namespace Scriptable {

struct SkinInfo {
    std::string skinName;
    UnlockSkinType unlockType = UnlockSkinType::None;
    // The level for Level skins; where a popup unlocks a skin by rewarded ads, the number of ads needed.
    int32_t unlockValue = 0;
    LocationType location = LocationType::Premium;

    bool operator==(const SkinInfo&) const = default;
};

// The part of the balls' skeleton data the catalogue needs: the file, and its skin names in stored order.
struct SkeletonSkinList {
    std::string file;  // as named in the catalogue, relative to the content root
    std::vector<std::string> skinNames;

    bool Has(const std::string& name) const;
    // Reads the "skins" list of a skeleton file (each entry's "name"). Throws Engine::ContentError naming the
    // skeleton file, the entry and the field.
    static SkeletonSkinList Load(const std::string& file);
};

// One catalogue serves the whole game: SkinData::Instance() loads CONTENT_PATH on first use.
class SkinData : public Vantor::Utilities::SingletonScriptableObject<SkinData> {
public:
    static constexpr const char* CONTENT_PATH = "catalogues/skins.json";

    SkeletonSkinList skeleton;
    std::vector<SkinInfo> skins;
    int64_t baseCoinValue = 0;
    int64_t increaseValue = 0;

    // New lists of the Premium / Purchase entries in catalogue order.
    std::vector<SkinInfo> GetPremiumSkin() const;
    std::vector<SkinInfo> GetNormalSkin() const;
    // Every distinct skin name of the skeleton: each skeleton skin's name up to its first '_', first
    // appearance kept, in stored order ("0_1", "0_2", "default" -> "0", "default").
    std::vector<std::string> GetAllSkinName() const;
    // Coin price of the next skin bought with coins after `numberSkinBought` purchases.
    int64_t CoinPrice(int32_t numberSkinBought) const;
    // The catalogue entry of `skinName`, or nullptr.
    const SkinInfo* Find(const std::string& skinName) const;

    // Loads a catalogue file (relative paths under the content root) and its skeleton file. Throws
    // Engine::ContentError naming the file, the entry and the field of the first problem found.
    static std::shared_ptr<SkinData> LoadFromFile(const std::filesystem::path& path);
    // The same from JSON already read; `file` names the catalogue in messages.
    static std::shared_ptr<SkinData> FromJson(const nlohmann::json& json, const std::string& file);
};

}  // namespace Scriptable
