#pragma once
// The platform's stored settings: small integers and short strings (the sound switches "sfx" and "bgm"
// live here, not in the player record). Changes stay in memory until Save() writes them out together.
#include <string>

namespace Engine {

class Settings {
public:
    // The stored or pending value; defaultValue when the key is missing or does not hold a whole number.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Writes every pending change in one transaction. A failure is logged and the changes stay pending, so a
    // later Save() can still write them.
    static void Save();
    // Drops pending changes and forgets what was read, so the next call reads the store again.
    static void Discard();
};

}  // namespace Engine
