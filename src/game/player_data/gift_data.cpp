#include "game/player_data/gift_data.h"

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"

namespace Scriptable {
namespace {
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<GiftData>([] { return GiftData::LoadFromFile(GiftData::CONTENT_PATH); });
    return true;
}();
}  // namespace


std::shared_ptr<GiftData> GiftData::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = CatalogueReader::Resolve(path);
    return FromJson(CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<GiftData> GiftData::FromJson(const nlohmann::json& json, const std::string& file) {
    const CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    reader.OnlyFields(root, "", {"giftList"});
    const auto& list = reader.Array(root, "", "giftList");
    auto out = std::make_shared<GiftData>();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "giftList[" + std::to_string(i) + "]";
        const auto& o = reader.Object(list[i], entry);
        reader.OnlyFields(o, entry, {"skinName", "isSpecial", "unlockValue"});
        GiftInfo info;
        info.skinName = reader.String(o, entry, "skinName");
        info.isSpecial = reader.Bool(o, entry, "isSpecial", false);
        info.unlockValue = reader.Int32(o, entry, "unlockValue", 0);
        if (info.unlockValue < 0) reader.Fail(entry, "unlockValue", "cannot be negative");
        out->giftList.push_back(std::move(info));
    }
    return out;
}

}  // namespace Scriptable
