#pragma once
// The seven-day daily gift: what each day of the calendar grants, day 1 first.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/player_data/catalogue_types.h"

namespace Scriptable {

// Where one day of the calendar stands.
enum class DailyGiftStatus : int32_t { Wait = 0, Ready = 1, Claimed = 2 };

// The status of `day` (1-based) when the calendar is on `currentDay` and `collected` holds the claimed days.
// A claimed day stays claimed whatever the clock says, so a clock set back never shows it open again.
DailyGiftStatus DailyGiftStatusOf(int32_t day, int32_t currentDay, const std::vector<int32_t>& collected);

// One day: the popup shows the first gift and grants them all.
struct DailyGift {
    std::vector<Gift> gifts;

    bool operator==(const DailyGift&) const = default;
};

class DailyGiftData {
public:
    // The shipped table, found through Engine::Assets::FindFirst<DailyGiftData>().
    static constexpr const char* CONTENT_PATH = "catalogues/daily_gifts.json";

    std::vector<DailyGift> data;

    // Throws Engine::ContentError naming the file, the entry ("data[6].gifts[1]") and the field.
    static std::shared_ptr<DailyGiftData> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<DailyGiftData> FromJson(const nlohmann::json& json, const std::string& file);
};

}  // namespace Scriptable
