#pragma once
// Reading of the catalogue files: typed field access that turns every mistake into an Engine::ContentError
// naming the file, the entry ("skins[3]") and the field, so content authors can fix it at once.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/content_error.h"
#include "game/player_data/catalogue_types.h"

namespace Scriptable {

class CatalogueReader {
public:
    // `file` is how messages name the catalogue.
    explicit CatalogueReader(std::string file) : _file(std::move(file)) {}

    // A relative path is taken under Engine::Paths::ContentRoot().
    static std::filesystem::path Resolve(const std::filesystem::path& path);
    // Reads and parses a JSON file; a missing file or bad JSON is a ContentError naming it.
    static nlohmann::json ReadFile(const std::filesystem::path& resolved);

    const std::string& File() const { return _file; }
    [[noreturn]] void Fail(const std::string& entry, const std::string& field, const std::string& problem) const;

    const nlohmann::json& Object(const nlohmann::json& value, const std::string& entry) const;
    // Field lookups on an object. Without a fallback the field is required.
    const nlohmann::json& Array(const nlohmann::json& object, const std::string& entry, const char* field) const;
    int32_t Int32(const nlohmann::json& object, const std::string& entry, const char* field,
                  std::optional<int32_t> fallback = std::nullopt) const;
    int64_t Int64(const nlohmann::json& object, const std::string& entry, const char* field,
                  std::optional<int64_t> fallback = std::nullopt) const;
    bool Bool(const nlohmann::json& object, const std::string& entry, const char* field,
              std::optional<bool> fallback = std::nullopt) const;
    std::string String(const nlohmann::json& object, const std::string& entry, const char* field) const;
    // Enumerations are written by member name ("Premium") or by member value (0).
    UnlockSkinType UnlockType(const nlohmann::json& object, const std::string& entry, const char* field) const;
    LocationType Location(const nlohmann::json& object, const std::string& entry, const char* field) const;
    ItemType Item(const nlohmann::json& object, const std::string& entry, const char* field) const;
    // A reward { "type", "value" }: coins and hearts must be positive, a skin number 0 or more.
    Gift ReadGift(const nlohmann::json& value, const std::string& entry) const;
    // Rejects fields not listed (a typo would otherwise be silently ignored); names starting with '_' are
    // free for authors' notes.
    void OnlyFields(const nlohmann::json& object, const std::string& entry,
                    std::initializer_list<const char*> allowed) const;

private:
    const nlohmann::json* Find(const nlohmann::json& object, const char* field) const;
    std::optional<int64_t> Integer(const nlohmann::json& value) const;

    std::string _file;
};

}  // namespace Scriptable
