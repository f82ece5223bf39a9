#pragma once
// The player's whole progress as one record, and the records nested in it. The record is stored as JSON under
// "user_info", one field per member with the member's name, in declaration order.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/date_time.h"

namespace UserDataModel {

// A stored record that cannot be read back: not JSON, or not an object; also a field of the wrong type while
// it is read. The message names the field ("dailyRewardInfo.collected[2]: expected an integer, got string
// \"2\"").
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const std::string& message) : std::runtime_error(message) {}
};

// The result of the last level won through the normal win path, waiting for the menu's win popup.
struct LastLevelInfo {
    int64_t lastCoin = 0;
    int32_t lastLevelWin = 0;

    bool operator==(const LastLevelInfo&) const = default;
};

struct SpinInfo {
    // MinValue() until the first free spin, so a new player's free spin is ready at once.
    Engine::DateTime lastSpinTime = Engine::DateTime::MinValue();
    int32_t totalSpinCount = 0;

    bool operator==(const SpinInfo&) const = default;
};

// The seven-day daily-gift calendar, anchored at the moment it was created.
struct DailyRewardInfo {
    Engine::DateTime dateCreate;
    std::vector<int32_t> collected;

    bool operator==(const DailyRewardInfo&) const = default;
};

struct UserInfo {
    int32_t currentLevel = 1;
    int64_t totalLife = 3;
    int64_t coin = 0;
    std::optional<LastLevelInfo> lastLevel;
    int64_t magnetDuration = 0;
    std::string currentSkin = "0";
    // Absent, or the skin on trial for one level ("" once a trial has been cleared).
    std::optional<std::string> demoSkin;
    int32_t numberSkinBought = 0;
    std::vector<std::string> unlockSkin{"0"};
    std::map<std::string, int32_t> unlockProgress;
    int32_t tutorialStep = 0;
    std::optional<SpinInfo> spinInfo;
    std::optional<DailyRewardInfo> dailyRewardInfo;
    std::vector<int32_t> giftItem;
    bool rate = false;
    // Fields this build does not know (written by a newer one), kept so that saving does not drop them.
    nlohmann::ordered_json extraFields = nlohmann::ordered_json::object();

    bool operator==(const UserInfo&) const = default;

    // A new player's record; its daily-gift calendar starts at `now`.
    static UserInfo CreateNew(Engine::DateTime now);

    // Absent sub-records and an absent demoSkin are written as null.
    nlohmann::ordered_json ToJson() const;
    std::string Serialize() const;
    // Objects and lists inside one another that a stored record may have (the record itself counting as 1):
    // its own fields need three; the rest is room for the fields of newer builds.
    static constexpr int MAX_DEPTH = 64;

    // Reads a stored record. Missing or null fields take the defaults of a new record, except that a missing
    // dailyRewardInfo stays absent (the controller re-creates it with the current time). A field that cannot
    // be read (wrong type, out of range, not a date-time) takes its default too, and a list element or
    // unlockProgress entry that cannot be read is left out; each is described in `problems` (when given),
    // naming the field and the value ("coin: expected an integer, got string \"abc\""). Throws RecordError
    // only when the text is not JSON (nesting deeper than MAX_DEPTH included) or not an object.
    static UserInfo FromJson(const nlohmann::ordered_json& json, std::vector<std::string>* problems = nullptr);
    static UserInfo Deserialize(const std::string& text, std::vector<std::string>* problems = nullptr);
};

}  // namespace UserDataModel
