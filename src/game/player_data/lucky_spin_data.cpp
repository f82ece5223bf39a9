/*
 * Turns a JSON list of wheel segments into a checked table and picks the segment a spin lands on.
 * LoadFromFile resolves and reads the file, then hands the JSON to FromJson, which refuses a table
 * lacking a first-spin segment or a randomly reachable one. ChooseIndex still returns -1 for a
 * table filled in another way that leaves it nothing to pick.
 */
#include "game/player_data/lucky_spin_data.h"

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/core/random.h"
#include "game/player_data/catalogue_reader.h"

namespace Scriptable {
namespace {
// Initialised for its side effect; the file is read when the registered function is called, not
// here.
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<LuckySpinData>([] { return LuckySpinData::LoadFromFile(LuckySpinData::CONTENT_PATH); });
    return true;
}();
}  // namespace

int LuckySpinData::FirstRewardIndex() const {
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i].isFirstReward) return static_cast<int>(i);
    }
    return -1;
}

int LuckySpinData::ChooseIndex(int64_t spinNumber, const RandomIndex& random) const {
    if (spinNumber == 1) {
        // A segment may carry both flags: the first spin can then land on it, later ones cannot.
        if (const int first = FirstRewardIndex(); first >= 0) return first;
    }
    // Drawn among the allowed segments directly: the same odds as drawing again until one is allowed, in one draw.
    std::vector<int> allowed;
    for (size_t i = 0; i < data.size(); ++i) {
        if (!data[i].neverReward) allowed.push_back(static_cast<int>(i));
    }
    if (allowed.empty()) return -1;
    const int count = static_cast<int>(allowed.size());
    const int pick = random ? random(count) : Engine::Random::Range(0, count);
    // The pick is a position in allowed, not on the wheel: with segment 1 of four excluded,
    // allowed is {0, 2, 3} and pick 1 gives segment 2. The clamp keeps a supplied random
    // function's out-of-range result inside the vector.
    return allowed[static_cast<size_t>(std::clamp(pick, 0, count - 1))];
}


std::shared_ptr<LuckySpinData> LuckySpinData::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = CatalogueReader::Resolve(path);
    return FromJson(CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<LuckySpinData> LuckySpinData::FromJson(const nlohmann::json& json, const std::string& file) {
    const CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    reader.OnlyFields(root, "", {"data"});
    const auto& segments = reader.Array(root, "", "data");
    auto out = std::make_shared<LuckySpinData>();
    bool hasFirst = false;
    bool hasRandom = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string entry = "data[" + std::to_string(i) + "]";
        const auto& o = reader.Object(segments[i], entry);
        reader.OnlyFields(o, entry, {"type", "value", "isFirstReward", "neverReward"});
        // The reward fields are checked through the shared gift reader.
        nlohmann::json reward = nlohmann::json::object();
        for (const char* key : {"type", "value"}) {
            // An absent key stays absent, so ReadGift decides what a missing field means.
            if (o.contains(key)) reward[key] = o.at(key);
        }
        const Gift gift = reader.ReadGift(reward, entry);
        SpinItemData item;
        item.type = gift.type;
        item.value = gift.value;
        item.isFirstReward = reader.Bool(o, entry, "isFirstReward", false);
        item.neverReward = reader.Bool(o, entry, "neverReward", false);
        hasFirst = hasFirst || item.isFirstReward;
        hasRandom = hasRandom || !item.neverReward;
        out->data.push_back(item);
    }
    if (!hasFirst) reader.Fail("", "data", "no segment is marked isFirstReward (the first spin's prize)");
    if (!hasRandom) reader.Fail("", "data", "every segment is marked neverReward; a random spin could land nowhere");
    return out;
}

}  // namespace Scriptable
