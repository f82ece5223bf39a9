/*
 * Keeps one table that ties each tunable's name to its static variable, its default and its sane
 * range, and answers every by-name call by searching it. The type of pointer held in the slot
 * decides how a value is parsed and read back. SetByName checks only that a value parses and fits
 * its type; the sane range is handed out by SaneRange for the caller to apply.
 */
#include "game/config/config.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

namespace GamePlay {
namespace {

using Slot = std::variant<int64_t*, float*>;

// One row of the table. The default is a double so that integer and float tunables share a field;
// ResetToDefaults casts it back to the slot's type.
struct Entry {
    const char* name;
    Slot slot;
    double defaultValue;
    // The values that make sense for the tunable; remote configuration skips any other.
    Config::Range sane;
};

const std::vector<Entry>& Entries() {
    // Each default here repeats the initialiser in the header. Change both together, or a reset
    // gives a different value from the one the game starts with.
    static const std::vector<Entry> entries = {
        {"INTERSTITIAL_MIN_LEVEL", &Config::INTERSTITIAL_MIN_LEVEL, 3, {1, 100000}},
        {"LEVEL_PER_INTERSTITIAL", &Config::LEVEL_PER_INTERSTITIAL, 1, {1, 1000}},
        {"INTERSTITIAL_BLOCK_TIME", &Config::INTERSTITIAL_BLOCK_TIME, 30, {0, 86400}},
        {"WIN_REWARD_COIN", &Config::WIN_REWARD_COIN, 500, {0, 1000000}},
        {"COIN_VALUE_IN_GAME", &Config::COIN_VALUE_IN_GAME, 100, {0, 100000}},
        {"REWARDED_FREE_COIN", &Config::REWARDED_FREE_COIN, 2000, {0, 1000000}},
        {"REWARDED_FREE_LIFE", &Config::REWARDED_FREE_LIFE, 3, {0, 100}},
        {"REWARDED_MAGNET_DURATION", &Config::REWARDED_MAGNET_DURATION, 60, {0, 3600}},
        {"FREE_MAGNET_DURATION", &Config::FREE_MAGNET_DURATION, 30, {0, 3600}},
        {"FREE_SPIN_COOLDOWN_HOURS", &Config::FREE_SPIN_COOLDOWN_HOURS, 8.0, {0, 720}},
        {"SHOW_REVIEW_AFTER_LEVEL", &Config::SHOW_REVIEW_AFTER_LEVEL, 15, {1, 100000}},
        {"SHOW_REWARD_AFTER_LEVEL", &Config::SHOW_REWARD_AFTER_LEVEL, 7, {1, 100000}},
        {"SHOW_GIFT_AFTER_LEVEL", &Config::SHOW_GIFT_AFTER_LEVEL, 4, {1, 100000}},
        {"SHOW_REVIEW_PER_LEVEL", &Config::SHOW_REVIEW_PER_LEVEL, 10, {1, 100000}},
        {"BALL_MAX_MOVE_SPEED", &Config::BALL_MAX_MOVE_SPEED, 7, {1, 20}},
    };
    return entries;
}

const Entry* Find(const std::string& name) {
    for (const Entry& e : Entries()) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
    // Tested before the signed case because is_number_integer is also true for unsigned values,
    // and one above the int64_t maximum would then be converted instead of refused. A JSON 5.0 is
    // a float, so it matches no branch and is refused.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        int64_t parsed = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
        // The whole text must be consumed: "42" ends at the last character and passes, while "42x"
        // stops at the x and "7.5" at the dot, so both are refused. Leading spaces and a plus sign
        // also fail, as from_chars does not skip them.
        if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

std::optional<float> Hours(const nlohmann::json& value) {
    double hours = 0;
    if (value.is_number()) {
        hours = value.get<double>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, hours);
        if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars accepts "inf" and "nan", so the finite test is needed even after a clean parse.
    // The size test refuses values such as 1e39, which a double holds but a float cannot.
    if (!std::isfinite(hours) || std::fabs(hours) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(hours);
}

}  // namespace

void Config::ResetToDefaults() {
    for (const Entry& e : Entries()) {
        // get_if returns null for the type the slot does not hold, so one of these two lines acts
        // per entry. It points at the stored pointer, hence the double dereference.
        if (auto* i = std::get_if<int64_t*>(&e.slot)) **i = static_cast<int64_t>(e.defaultValue);
        if (auto* f = std::get_if<float*>(&e.slot)) **f = static_cast<float>(e.defaultValue);
    }
}

bool Config::SetByName(const std::string& name, const nlohmann::json& value) {
    const Entry* entry = Find(name);
    if (!entry) return false;
    if (auto* i = std::get_if<int64_t*>(&entry->slot)) {
        const auto parsed = WholeNumber(value);
        if (!parsed) return false;
        **i = *parsed;
        return true;
    }
    // Whatever is not an integer slot is taken to be a float one. A third slot type would need its
    // own branch here and in GetByName, because std::get throws on a mismatch.
    const auto parsed = Hours(value);
    if (!parsed) return false;
    *std::get<float*>(entry->slot) = *parsed;
    return true;
}

std::optional<nlohmann::json> Config::GetByName(const std::string& name) {
    const Entry* entry = Find(name);
    if (!entry) return std::nullopt;
    if (auto* i = std::get_if<int64_t*>(&entry->slot)) return nlohmann::json(**i);
    return nlohmann::json(*std::get<float*>(entry->slot));
}

std::optional<Config::Range> Config::SaneRange(const std::string& name) {
    const Entry* entry = Find(name);
    if (!entry) return std::nullopt;
    return entry->sane;
}

const std::vector<std::string>& Config::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

}  // namespace GamePlay
