/*
 * Loads the skin catalogue together with the skeleton's skin names, checks one against the other,
 * and answers queries about skins and prices. LoadFromFile reads the catalogue and passes it to
 * FromJson, which validates prices and entries, then calls SkeletonSkinList::Load and requires
 * both ball variants of each catalogue skin. The queries scan the resulting vectors, so their
 * results follow file order and they do not repeat the loader's checks.
 */
#include "game/player_data/skin_data.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"

namespace Scriptable {

using nlohmann::json;

namespace {
// The shipped catalogue is the asset the game finds (SkinData::Instance()).
const bool REGISTERED = [] {
    // Start-up only registers this function; the catalogue and skeleton are read when it is
    // called.
    Engine::Assets::RegisterLoader<SkinData>([] { return SkinData::LoadFromFile(SkinData::CONTENT_PATH); });
    return true;
}();
}  // namespace

bool SkeletonSkinList::Has(const std::string& name) const {
    return std::find(skinNames.begin(), skinNames.end(), name) != skinNames.end();
}

// Only the list of names is taken, and other root fields of the skeleton file are not checked. The
// returned file keeps the name as given, while error messages use the resolved path.
SkeletonSkinList SkeletonSkinList::Load(const std::string& file) {
    const auto resolved = CatalogueReader::Resolve(file);
    const json data = CatalogueReader::ReadFile(resolved);
    const CatalogueReader reader(resolved.string());
    const json& root = reader.Object(data, "");
    const json& list = reader.Array(root, "", "skins");
    SkeletonSkinList out;
    out.file = file;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "skins[" + std::to_string(i) + "]";
        std::string name = reader.String(reader.Object(list[i], entry), entry, "name");
        if (name.empty()) reader.Fail(entry, "name", "a skin needs a name");
        // The set finds repeats; the vector beside it keeps the stored order that GetAllSkinName
        // depends on.
        if (!seen.insert(name).second) reader.Fail(entry, "name", "skin '" + name + "' appears twice");
        out.skinNames.push_back(std::move(name));
    }
    return out;
}

std::vector<SkinInfo> SkinData::GetPremiumSkin() const {
    std::vector<SkinInfo> out;
    std::copy_if(skins.begin(), skins.end(), std::back_inserter(out),
                 [](const SkinInfo& s) { return s.location == LocationType::Premium; });
    return out;
}

std::vector<SkinInfo> SkinData::GetNormalSkin() const {
    std::vector<SkinInfo> out;
    std::copy_if(skins.begin(), skins.end(), std::back_inserter(out),
                 [](const SkinInfo& s) { return s.location == LocationType::Purchase; });
    return out;
}

std::vector<std::string> SkinData::GetAllSkinName() const {
    std::vector<std::string> out;
    for (const std::string& name : skeleton.skinNames) {
        // Without an underscore, find returns npos and substr keeps the whole name, so "default"
        // stays "default" while "10_1" becomes "10".
        std::string base = name.substr(0, name.find('_'));
        if (std::find(out.begin(), out.end(), base) == out.end()) out.push_back(std::move(base));
    }
    return out;
}

// The price rises by a fixed step per purchase: with a base of 100 and a step of 50, three earlier
// purchases give 100 + 3 * 50 = 250. A negative count is treated as zero.
int64_t SkinData::CoinPrice(int32_t numberSkinBought) const {
    int64_t step = 0;
    int64_t price = 0;
    // FromJson refuses a negative base or step, so for a loaded catalogue overflow can only be
    // upward. Returning the largest value keeps the price from wrapping round to a small or
    // negative one.
    if (__builtin_mul_overflow(increaseValue, static_cast<int64_t>(std::max(0, numberSkinBought)), &step) ||
        __builtin_add_overflow(baseCoinValue, step, &price)) {
        return std::numeric_limits<int64_t>::max();
    }
    return price;
}

// The pointer refers into skins, so it lasts only while this catalogue lives and that vector is
// not changed.
const SkinInfo* SkinData::Find(const std::string& skinName) const {
    const auto it = std::find_if(skins.begin(), skins.end(), [&](const SkinInfo& s) { return s.skinName == skinName; });
    return it == skins.end() ? nullptr : &*it;
}

std::shared_ptr<SkinData> SkinData::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = CatalogueReader::Resolve(path);
    return FromJson(CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<SkinData> SkinData::FromJson(const json& data, const std::string& file) {
    const CatalogueReader reader(file);
    const json& root = reader.Object(data, "");
    reader.OnlyFields(root, "", {"skeleton", "skins", "baseCoinValue", "increaseValue"});
    auto out = std::make_shared<SkinData>();
    out->baseCoinValue = reader.Int64(root, "", "baseCoinValue");
    out->increaseValue = reader.Int64(root, "", "increaseValue");
    if (out->baseCoinValue < 0) reader.Fail("", "baseCoinValue", "a price cannot be negative");
    if (out->increaseValue < 0) reader.Fail("", "increaseValue", "a price step cannot be negative");

    const json& list = reader.Array(root, "", "skins");
    // Find returns the first match, so a repeated name would leave the later entry unreachable;
    // this set catches it.
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "skins[" + std::to_string(i) + "]";
        const json& o = reader.Object(list[i], entry);
        reader.OnlyFields(o, entry, {"skinName", "unlockType", "unlockValue", "location"});
        SkinInfo info;
        info.skinName = reader.String(o, entry, "skinName");
        // Rewards name skins by number, so a skin name must read as one.
        if (info.skinName.empty() ||
            !std::all_of(info.skinName.begin(), info.skinName.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            reader.Fail(entry, "skinName", "a skin name is a decimal number, got \"" + info.skinName + "\"");
        }
        if (!names.insert(info.skinName).second) {
            reader.Fail(entry, "skinName", "skin \"" + info.skinName + "\" is listed twice");
        }
        info.unlockType = reader.UnlockType(o, entry, "unlockType");
        info.unlockValue = reader.Int32(o, entry, "unlockValue", 0);
        // An omitted unlockValue reads as 0, so a Level skin that leaves it out is refused here.
        // Other unlock types may keep 0.
        if (info.unlockType == UnlockSkinType::Level && info.unlockValue < 1) {
            reader.Fail(entry, "unlockValue", "a Level skin needs the level that unlocks it (1 or more)");
        }
        if (info.unlockValue < 0) reader.Fail(entry, "unlockValue", "cannot be negative");
        info.location = reader.Location(o, entry, "location");
        out->skins.push_back(std::move(info));
    }

    // Loaded after the catalogue's own fields, so a problem in those is reported before the
    // skeleton file is opened.
    const std::string skeletonFile = reader.String(root, "", "skeleton");
    try {
        out->skeleton = SkeletonSkinList::Load(skeletonFile);
    } catch (const Engine::ContentError& e) {
        // Reports the failure against the catalogue's skeleton field, keeping the inner message
        // that names the skeleton file and entry.
        reader.Fail("", "skeleton", e.what());
    }
    // A catalogue skin the skeleton cannot draw would show as a bare ball: catch it here.
    for (size_t i = 0; i < out->skins.size(); ++i) {
        // Both variants are required because each ball wears its own: catalogue skin "3" needs
        // "3_1" and "3_2", and having just one is refused.
        for (const char* variant : {"_1", "_2"}) {
            const std::string name = out->skins[i].skinName + variant;
            if (!out->skeleton.Has(name)) {
                reader.Fail("skins[" + std::to_string(i) + "]", "skinName",
                            "the skeleton '" + skeletonFile + "' has no skin '" + name + "'");
            }
        }
    }
    return out;
}

}  // namespace Scriptable
