/*
 * Converts the player's record to JSON and back, so that one bad value costs the player that value
 * and not the whole record. Reading starts from a record of defaults and passes each stored field
 * through a typed reader that throws RecordError. The error is caught at the nearest enclosing
 * field or list element, noted under its path, and reading goes on with the next one. Fields with
 * unknown names are carried along untouched and written back after the known ones, so the writer,
 * the reader and the list of known names have to agree.
 */
#include "game/player_data/user_info.h"

#include <limits>
#include <set>

#include "engine/core/json_parse.h"

namespace UserDataModel {
namespace {

using Json = nlohmann::ordered_json;

// Marked noreturn because the readers use their value straight after a failed check: ReadDateTime
// dereferences its parse result on the strength of it.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw RecordError(path + ": " + problem);
}

// The value as it was stored, cut short when long, for messages that name it.
std::string Shown(const Json& value) {
    constexpr size_t MAX = 60;
    // The replace handler matters here: the default one throws nlohmann's own exception on invalid
    // UTF-8, which Problems::Try does not catch, so describing one bad field would end the whole
    // read.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > MAX) text = text.substr(0, MAX) + "...";
    return text;
}

std::string Expected(const char* what, const Json& got) {
    return std::string("expected ") + what + ", got " + got.type_name() + " " + Shown(got);
}

// Collects the fields that could not be read; each of them keeps its default.
struct Problems {
    // Not owned, and may be null: failed fields still fall back to their defaults, but nothing
    // describes them.
    std::vector<std::string>* out;
    // Runs read(); a RecordError from it is noted instead of ending the whole record.
    template <typename Read>
    void Try(Read&& read) {
        try {
            read();
        } catch (const RecordError& e) {
            if (out) out->push_back(e.what());
        }
    }
};

// Accepts integers only, so 3.0 and "3" are both refused, and a value outside Int's range is an
// error instead of being cut down to fit. For int32_t, 3000000000 exceeds 2147483647 and fails.
template <typename Int>
Int ReadInt(const Json& value, const std::string& path) {
    if (!value.is_number_integer()) Fail(path, Expected("an integer", value));
    // nlohmann parses non-negative integers as unsigned. They are compared as uint64_t because a
    // value above the int64_t maximum would turn negative if fetched as int64_t, and could then
    // pass the range check below.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Fail(path, "number out of range: " + Shown(value));
        return static_cast<Int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
        Fail(path, "number out of range: " + Shown(value));
    }
    return static_cast<Int>(i);
}

std::string ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, Expected("a string", value));
    return value.get<std::string>();
}

// Numbers are not converted: a stored 0 or 1 is an error here.
bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, Expected("true or false", value));
    return value.get<bool>();
}

Engine::DateTime ReadDateTime(const Json& value, const std::string& path) {
    const std::string text = ReadString(value, path);
    const auto parsed = Engine::DateTime::Parse(text);
    if (!parsed) Fail(path, "not a date-time: \"" + text + "\"");
    return *parsed;
}

// Hands back its own argument by reference, without a copy, so the result lives only as long as
// the value passed in.
const Json& RequireObject(const Json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, Expected("an object", value));
    return value;
}

const Json& RequireArray(const Json& value, const std::string& path) {
    if (!value.is_array()) Fail(path, Expected("a list", value));
    return value;
}

// A list read element by element: an element that cannot be read is left out, the others are kept.
template <typename T, typename ReadElement>
std::vector<T> ReadList(const Json& value, const std::string& path, Problems& problems, ReadElement readElement) {
    std::vector<T> out;
    // Outside Try on purpose: a value that is not a list fails the whole field, which then keeps
    // its default, while a bad element costs only itself.
    const Json& list = RequireArray(value, path);
    for (size_t i = 0; i < list.size(); ++i) {
        // The path uses the index in the stored list. From [1,"x",3] the result is {1,3} and the
        // problem is reported at [1].
        problems.Try([&] { out.push_back(readElement(list[i], path + "[" + std::to_string(i) + "]")); });
    }
    return out;
}

std::vector<int32_t> ReadIntList(const Json& value, const std::string& path, Problems& problems) {
    return ReadList<int32_t>(value, path, problems, ReadInt<int32_t>);
}

// Calls read(value) when the field is present and not null; a missing or null field keeps its default, and
// so does one that cannot be read (noted in `problems`).
template <typename Read>
void Field(const Json& object, const char* name, const std::string& parent, Problems& problems, Read read) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    // Top-level fields have an empty parent, giving "coin"; nested ones give
    // "spinInfo.totalSpinCount".
    const std::string path = parent.empty() ? std::string(name) : parent + "." + name;
    problems.Try([&] { read(*it, path); });
}

// Each member is read through its own Field, so one failure does not discard the other:
// {"lastCoin":"x","lastLevelWin":4} gives lastCoin 0 and lastLevelWin 4, with the problem noted at
// lastLevel.lastCoin.
LastLevelInfo ReadLastLevel(const Json& value, const std::string& path, Problems& problems) {
    const Json& o = RequireObject(value, path);
    LastLevelInfo info;
    Field(o, "lastCoin", path, problems,
          [&](const Json& v, const std::string& p) { info.lastCoin = ReadInt<int64_t>(v, p); });
    Field(o, "lastLevelWin", path, problems,
          [&](const Json& v, const std::string& p) { info.lastLevelWin = ReadInt<int32_t>(v, p); });
    return info;
}

SpinInfo ReadSpin(const Json& value, const std::string& path, Problems& problems) {
    const Json& o = RequireObject(value, path);
    SpinInfo info;
    Field(o, "lastSpinTime", path, problems,
          [&](const Json& v, const std::string& p) { info.lastSpinTime = ReadDateTime(v, p); });
    Field(o, "totalSpinCount", path, problems,
          [&](const Json& v, const std::string& p) { info.totalSpinCount = ReadInt<int32_t>(v, p); });
    return info;
}

std::optional<DailyRewardInfo> ReadDailyReward(const Json& value, const std::string& path, Problems& problems) {
    const Json& o = RequireObject(value, path);
    // Without its anchor the calendar cannot be placed; treat it as missing so it is started afresh.
    const auto anchor = o.find("dateCreate");
    if (anchor == o.end() || anchor->is_null()) return std::nullopt;
    DailyRewardInfo info;
    // Not wrapped in Field: an unreadable date must throw out of this function, so that the caller
    // leaves the calendar absent and notes the problem. With a default date the calendar would be
    // anchored at the wrong moment.
    info.dateCreate = ReadDateTime(*anchor, path + ".dateCreate");
    Field(o, "collected", path, problems,
          [&](const Json& v, const std::string& p) { info.collected = ReadIntList(v, p, problems); });
    return info;
}

// Has to list every name that ToJson writes and FromJson reads. A member missing here would also
// be copied into extraFields on load, and on the next save that old copy would overwrite the
// member's current value.
const std::set<std::string>& KnownFields() {
    static const std::set<std::string> names = {
        "currentLevel", "totalLife",    "coin",           "lastLevel",    "magnetDuration",
        "currentSkin",  "demoSkin",     "numberSkinBought", "unlockSkin", "unlockProgress",
        "tutorialStep", "spinInfo",     "dailyRewardInfo", "giftItem",     "rate"};
    return names;
}

}  // namespace

// Only the calendar needs the time; everything else comes from the member defaults, and lastLevel,
// demoSkin and spinInfo stay absent.
UserInfo UserInfo::CreateNew(Engine::DateTime now) {
    UserInfo info;
    info.dailyRewardInfo = DailyRewardInfo{now, {}};
    return info;
}

nlohmann::ordered_json UserInfo::ToJson() const {
    Json j = Json::object();
    j["currentLevel"] = currentLevel;
    j["totalLife"] = totalLife;
    j["coin"] = coin;
    if (lastLevel) {
        j["lastLevel"] = Json{{"lastCoin", lastLevel->lastCoin}, {"lastLevelWin", lastLevel->lastLevelWin}};
    } else {
        j["lastLevel"] = nullptr;
    }
    j["magnetDuration"] = magnetDuration;
    j["currentSkin"] = currentSkin;
    // Null and "" stay distinct through a save and load: null is skipped on reading and leaves the
    // member absent, while "" is read back as an empty string.
    j["demoSkin"] = demoSkin ? Json(*demoSkin) : Json(nullptr);
    j["numberSkinBought"] = numberSkinBought;
    j["unlockSkin"] = unlockSkin;
    // Started as an object so that an empty map is written as {} and not as null.
    Json progress = Json::object();
    for (const auto& [skin, count] : unlockProgress) progress[skin] = count;
    j["unlockProgress"] = std::move(progress);
    j["tutorialStep"] = tutorialStep;
    if (spinInfo) {
        j["spinInfo"] = Json{{"lastSpinTime", spinInfo->lastSpinTime.ToIso()},
                             {"totalSpinCount", spinInfo->totalSpinCount}};
    } else {
        j["spinInfo"] = nullptr;
    }
    if (dailyRewardInfo) {
        j["dailyRewardInfo"] = Json{{"dateCreate", dailyRewardInfo->dateCreate.ToIso()},
                                    {"collected", dailyRewardInfo->collected}};
    } else {
        j["dailyRewardInfo"] = nullptr;
    }
    j["giftItem"] = giftItem;
    j["rate"] = rate;
    for (const auto& [key, value] : extraFields.items()) {
        // Members win over an extra field of the same name, even if one was put into extraFields
        // by hand.
        if (!KnownFields().count(key)) j[key] = value;
    }
    return j;
}

// Compact text on one line. Here dump() keeps its strict handling, so a string that is not valid
// UTF-8 throws nlohmann's type_error instead of being altered.
std::string UserInfo::Serialize() const { return ToJson().dump(); }

UserInfo UserInfo::FromJson(const nlohmann::ordered_json& json, std::vector<std::string>* problemsOut) {
    // The one check made outside Try, so its RecordError reaches the caller.
    const Json& o = RequireObject(json, "record");
    UserInfo info;
    Problems problems{problemsOut};
    const std::string root;
    auto field = [&](const char* name, auto read) { Field(o, name, root, problems, read); };
    field("currentLevel", [&](const Json& v, const std::string& p) { info.currentLevel = ReadInt<int32_t>(v, p); });
    field("totalLife", [&](const Json& v, const std::string& p) { info.totalLife = ReadInt<int64_t>(v, p); });
    field("coin", [&](const Json& v, const std::string& p) { info.coin = ReadInt<int64_t>(v, p); });
    field("lastLevel", [&](const Json& v, const std::string& p) { info.lastLevel = ReadLastLevel(v, p, problems); });
    field("magnetDuration", [&](const Json& v, const std::string& p) { info.magnetDuration = ReadInt<int64_t>(v, p); });
    field("currentSkin", [&](const Json& v, const std::string& p) { info.currentSkin = ReadString(v, p); });
    field("demoSkin", [&](const Json& v, const std::string& p) { info.demoSkin = ReadString(v, p); });
    field("numberSkinBought",
          [&](const Json& v, const std::string& p) { info.numberSkinBought = ReadInt<int32_t>(v, p); });
    field("unlockSkin", [&](const Json& v, const std::string& p) {
        // Assigned only once the list has been read: a value that is not a list leaves the default
        // {"0"}, whereas a stored empty list replaces it with no skins.
        info.unlockSkin = ReadList<std::string>(v, p, problems, ReadString);
    });
    field("unlockProgress", [&](const Json& v, const std::string& p) {
        for (const auto& entry : RequireObject(v, p).items()) {
            const std::string& skin = entry.key();
            const Json& count = entry.value();
            // The right side of an assignment is evaluated first, so a count that fails to read
            // leaves no 0 entry behind for that skin.
            problems.Try([&] { info.unlockProgress[skin] = ReadInt<int32_t>(count, p + "." + skin); });
        }
    });
    field("tutorialStep", [&](const Json& v, const std::string& p) { info.tutorialStep = ReadInt<int32_t>(v, p); });
    field("spinInfo", [&](const Json& v, const std::string& p) { info.spinInfo = ReadSpin(v, p, problems); });
    field("dailyRewardInfo",
          [&](const Json& v, const std::string& p) { info.dailyRewardInfo = ReadDailyReward(v, p, problems); });
    field("giftItem", [&](const Json& v, const std::string& p) { info.giftItem = ReadIntList(v, p, problems); });
    field("rate", [&](const Json& v, const std::string& p) { info.rate = ReadBool(v, p); });
    for (const auto& [key, value] : o.items()) {
        if (!KnownFields().count(key)) info.extraFields[key] = value;
    }
    return info;
}

UserInfo UserInfo::Deserialize(const std::string& text, std::vector<std::string>* problems) {
    Json json;
    // Parse errors become RecordError, so callers have one type to catch both for text that is not
    // JSON and for JSON that is not an object.
    try {
        json = Engine::ParseJson<Json>(text, {.maxDepth = MAX_DEPTH});
    } catch (const Engine::JsonParseError& e) {
        throw RecordError(std::string("not valid JSON: ") + e.what());
    }
    return FromJson(json, problems);
}

}  // namespace UserDataModel
