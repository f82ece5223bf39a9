/*
 * Loads the daily gift calendar and works out the state of a single day. The file path goes
 * through the resolver and the parser into FromJson, which checks everything while it builds the
 * table. A failure throws before anything is returned, so callers never receive a partly filled
 * calendar.
 */
#include "game/player_data/daily_gift_data.h"

#include <algorithm>

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"

namespace Scriptable {
namespace {
// Initialising this constant registers the loader as a side effect; the lambda passed on reads the
// file when it is called.
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<DailyGiftData>([] { return DailyGiftData::LoadFromFile(DailyGiftData::CONTENT_PATH); });
    return true;
}();
}  // namespace

DailyGiftStatus DailyGiftStatusOf(int32_t day, int32_t currentDay, const std::vector<int32_t>& collected) {
    if (std::find(collected.begin(), collected.end(), day) != collected.end()) return DailyGiftStatus::Claimed;
    // Missed days stay open: on day 3, an unclaimed day 1 or 3 is Ready and day 4 is Wait.
    return currentDay < day ? DailyGiftStatus::Wait : DailyGiftStatus::Ready;
}

std::shared_ptr<DailyGiftData> DailyGiftData::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = CatalogueReader::Resolve(path);
    return FromJson(CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<DailyGiftData> DailyGiftData::FromJson(const nlohmann::json& json, const std::string& file) {
    const CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    reader.OnlyFields(root, "", {"data"});
    const auto& days = reader.Array(root, "", "data");
    if (days.empty()) reader.Fail("", "data", "the daily gift needs at least one day");
    auto out = std::make_shared<DailyGiftData>();
    for (size_t d = 0; d < days.size(); ++d) {
        // Labels count from 0 while calendar days count from 1, so data[6] is day 7.
        const std::string entry = "data[" + std::to_string(d) + "]";
        const auto& day = reader.Object(days[d], entry);
        reader.OnlyFields(day, entry, {"gifts"});
        const auto& gifts = reader.Array(day, entry, "gifts");
        if (gifts.empty()) reader.Fail(entry, "gifts", "a day must grant at least one gift");
        DailyGift daily;
        for (size_t g = 0; g < gifts.size(); ++g) {
            daily.gifts.push_back(reader.ReadGift(gifts[g], entry + ".gifts[" + std::to_string(g) + "]"));
        }
        out->data.push_back(std::move(daily));
    }
    return out;
}

}  // namespace Scriptable
