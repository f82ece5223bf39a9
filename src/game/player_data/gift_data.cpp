/*
 * Loads the gift table and, separately, draws and checks the popup's offer from the skin
 * catalogue. Offers are lists of catalogue positions, not skin names, so they have meaning only
 * against a catalogue in the same order. Draw builds a new offer, and Fits tests whether a stored
 * one can still be used with the current catalogue.
 */
#include "game/player_data/gift_data.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"
#include "game/player_data/skin_data.h"

namespace Scriptable {
namespace {
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<GiftData>([] { return GiftData::LoadFromFile(GiftData::CONTENT_PATH); });
    return true;
}();

// Catalogue positions of the skins kept in `location`, in catalogue order.
std::vector<int32_t> PositionsIn(const SkinData& catalogue, LocationType location) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < catalogue.skins.size(); ++i) {
        if (catalogue.skins[i].location == location) out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

// Puts `items` in a random order by giving each a random key and sorting by it.
void OrderByRandomKeys(std::vector<int32_t>& items, std::mt19937_64& random) {
    std::uniform_real_distribution<double> key(0.0, 1.0);
    std::vector<std::pair<double, int32_t>> keyed;
    for (int32_t item : items) keyed.emplace_back(key(random), item);
    // Only the keys are compared, and the stable sort leaves items with equal keys in their
    // earlier order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
}

}  // namespace

std::vector<int32_t> GiftDraw::Draw(const SkinData& catalogue, std::mt19937_64& random) {
    std::vector<int32_t> premium = PositionsIn(catalogue, LocationType::Premium);
    std::vector<int32_t> normal = PositionsIn(catalogue, LocationType::Purchase);
    // Either group may have to supply three skins, so both sizes are checked before the coin is
    // tossed; the iterator ranges below rely on this.
    if (premium.size() < 3) throw std::invalid_argument("the gift popup needs at least 3 Premium skins in the skin catalogue");
    if (normal.size() < 3) throw std::invalid_argument("the gift popup needs at least 3 Purchase skins in the skin catalogue");
    // Random numbers are used in a fixed order: coin, premium, normal, final shuffle. Reordering
    // these steps changes the offer a given generator state produces.
    const bool heads = std::bernoulli_distribution(0.5)(random);
    const size_t premiumCount = heads ? 2 : 3;
    OrderByRandomKeys(premium, random);
    OrderByRandomKeys(normal, random);
    std::vector<int32_t> drawn(premium.begin(), premium.begin() + static_cast<std::ptrdiff_t>(premiumCount));
    // The remainder comes from the Purchase group: 5 - 2 = 3 on heads, 5 - 3 = 2 on tails.
    drawn.insert(drawn.end(), normal.begin(), normal.begin() + static_cast<std::ptrdiff_t>(GIFT_COUNT - premiumCount));
    // Without this last shuffle the premium skins would always fill the first two or three places.
    OrderByRandomKeys(drawn, random);
    return drawn;
}

bool GiftDraw::Fits(const std::vector<int32_t>& stored, const SkinData& catalogue) {
    if (stored.size() != static_cast<size_t>(GIFT_COUNT)) return false;
    // A set drops repeats, so {1, 2, 2, 3, 4} shrinks to four entries and is refused.
    if (std::set<int32_t>(stored.begin(), stored.end()).size() != stored.size()) return false;
    return std::all_of(stored.begin(), stored.end(), [&](int32_t position) {
        // The order matters: the sign is tested before the cast to size_t, and the upper bound
        // before the skin is indexed.
        return position >= 0 && static_cast<size_t>(position) < catalogue.skins.size() &&
               catalogue.skins[static_cast<size_t>(position)].location != LocationType::Rescue;
    });
}

std::shared_ptr<GiftData> GiftData::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = CatalogueReader::Resolve(path);
    return FromJson(CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<GiftData> GiftData::FromJson(const nlohmann::json& json, const std::string& file) {
    const CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    reader.OnlyFields(root, "", {"giftList"});
    // The list must be present but may be empty, which gives an empty table.
    const auto& list = reader.Array(root, "", "giftList");
    auto out = std::make_shared<GiftData>();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "giftList[" + std::to_string(i) + "]";
        const auto& o = reader.Object(list[i], entry);
        reader.OnlyFields(o, entry, {"skinName", "isSpecial", "unlockValue"});
        GiftInfo info;
        info.skinName = reader.String(o, entry, "skinName");
        // Only skinName is required; the other two fields default to false and 0.
        info.isSpecial = reader.Bool(o, entry, "isSpecial", false);
        info.unlockValue = reader.Int32(o, entry, "unlockValue", 0);
        if (info.unlockValue < 0) reader.Fail(entry, "unlockValue", "cannot be negative");
        out->giftList.push_back(std::move(info));
    }
    return out;
}

}  // namespace Scriptable
