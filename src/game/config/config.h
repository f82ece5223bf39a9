#pragma once
// The game's tunables: economy amounts, ad pacing and ball speed. Each starts at its built-in default and can
// be replaced while the game runs (remote configuration sets them by name); readers always read the current
// value, so a replaced one counts from its next use.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay {

class Config {
public:
    static inline int64_t INTERSTITIAL_MIN_LEVEL = 3;
    static inline int64_t LEVEL_PER_INTERSTITIAL = 1;
    static inline int64_t INTERSTITIAL_BLOCK_TIME = 30;
    static inline int64_t WIN_REWARD_COIN = 500;
    static inline int64_t COIN_VALUE_IN_GAME = 100;
    static inline int64_t REWARDED_FREE_COIN = 2000;
    static inline int64_t REWARDED_FREE_LIFE = 3;
    static inline int64_t REWARDED_MAGNET_DURATION = 60;
    static inline int64_t FREE_MAGNET_DURATION = 30;
    static inline float FREE_SPIN_COOLDOWN_HOURS = 8.0f;
    static inline int64_t SHOW_REVIEW_AFTER_LEVEL = 15;
    static inline int64_t SHOW_REWARD_AFTER_LEVEL = 7;
    static inline int64_t SHOW_GIFT_AFTER_LEVEL = 4;
    static inline int64_t SHOW_REVIEW_PER_LEVEL = 10;
    static inline int64_t BALL_MAX_MOVE_SPEED = 7;

    // Puts every tunable back to its built-in default.
    static void ResetToDefaults();

    // Sets the tunable called `name`. The integer tunables take a JSON integer or a string holding a whole
    // decimal number ("42", "-3"); FREE_SPIN_COOLDOWN_HOURS takes any JSON number or a numeric string.
    // Returns false, changing nothing, for an unknown name or a value of the wrong type or out of range.
    static bool SetByName(const std::string& name, const nlohmann::json& value);
    // The current value of `name` as JSON, empty for an unknown name.
    static std::optional<nlohmann::json> GetByName(const std::string& name);
    // The whole values that make sense for a tunable (levels from 1, no negative amounts or times, a
    // ball speed the levels can be played at). Remote configuration skips a value outside it.
    struct Range {
        int64_t min;
        int64_t max;
        bool Contains(int64_t value) const { return value >= min && value <= max; }
    };
    // Empty for an unknown name.
    static std::optional<Range> SaneRange(const std::string& name);
    // The fifteen names in table order.
    static const std::vector<std::string>& Names();
};

}  // namespace GamePlay
