/*
 * Reads catalogue JSON strictly, so that a wrong value stops the load instead of turning into a
 * default. A loader resolves the path, parses the file, then builds a reader with the file's name
 * and pulls out fields one by one. The typed getters share Find for presence and Fail for errors,
 * and the numeric ones also share Integer. The reader holds only the file name, so the JSON and
 * the entry label are passed to each call, and returned references live only as long as that JSON.
 */
#include "game/player_data/catalogue_reader.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/json_parse.h"
#include "engine/core/paths.h"

namespace Scriptable {

using nlohmann::json;

std::filesystem::path CatalogueReader::Resolve(const std::filesystem::path& path) {
    return path.is_absolute() ? path : Engine::Paths::ContentRoot() / path;
}

json CatalogueReader::ReadFile(const std::filesystem::path& resolved) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(resolved, std::ios::binary);
    if (!in) throw Engine::ContentError::At(resolved.string(), "", "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Engine::ParseJson(text.str());
    } catch (const Engine::JsonParseError& e) {
        // Parser errors are rethrown as ContentError, so callers handle one exception type and the
        // message gains the path.
        throw Engine::ContentError::At(resolved.string(), "", "", std::string("not valid JSON: ") + e.what());
    }
}

void CatalogueReader::Fail(const std::string& entry, const std::string& field, const std::string& problem) const {
    throw Engine::ContentError::At(_file, entry, field, problem);
}

// Returns its own argument, so a caller can check and bind a value in one step.
const json& CatalogueReader::Object(const json& value, const std::string& entry) const {
    if (!value.is_object()) Fail(entry, "", std::string("expected an object, got ") + value.type_name());
    return value;
}

// An explicit null counts as absent: {"value": null} takes the fallback if there is one and
// otherwise fails as missing. The pointer refers into the object passed in.
const json* CatalogueReader::Find(const json& object, const char* field) const {
    const auto it = object.find(field);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Accepts only JSON integers; 3.0 is stored as a floating-point number and gives an empty result,
// as do texts and booleans.
std::optional<int64_t> CatalogueReader::Integer(const json& value) const {
    // The unsigned case has to come first, because is_number_integer is also true for unsigned
    // values. 9223372036854775808, one above the int64 maximum, is refused here rather than
    // wrapping to a negative number.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

const json& CatalogueReader::Array(const json& object, const std::string& entry, const char* field) const {
    const json* v = Find(object, field);
    if (!v) Fail(entry, field, "missing (expected a list)");
    if (!v->is_array()) Fail(entry, field, std::string("expected a list, got ") + v->type_name());
    return *v;
}

int64_t CatalogueReader::Int64(const json& object, const std::string& entry, const char* field,
                               std::optional<int64_t> fallback) const {
    const json* v = Find(object, field);
    if (!v) {
        // The fallback covers absence only; a field that is present with the wrong type still
        // fails below.
        if (fallback) return *fallback;
        Fail(entry, field, "missing (expected a whole number)");
    }
    const auto i = Integer(*v);
    // A number is quoted as written, such as 2.5, while other values are named by type, which
    // keeps a long list or object out of the message.
    if (!i) Fail(entry, field, std::string("expected a whole number, got ") + (v->is_number() ? v->dump() : v->type_name()));
    return *i;
}

int32_t CatalogueReader::Int32(const json& object, const std::string& entry, const char* field,
                               std::optional<int32_t> fallback) const {
    // Reading at 64 bits first lets the range check see the real value: 3000000000 is reported as
    // out of range instead of becoming -1294967296. An absent fallback stays absent in the
    // conversion, so the field remains required.
    const int64_t v = Int64(object, entry, field, fallback);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Fail(entry, field, "number out of range: " + std::to_string(v));
    }
    return static_cast<int32_t>(v);
}

bool CatalogueReader::Bool(const json& object, const std::string& entry, const char* field,
                           std::optional<bool> fallback) const {
    const json* v = Find(object, field);
    if (!v) {
        if (fallback) return *fallback;
        Fail(entry, field, "missing (expected true or false)");
    }
    // No conversion is made: 0, 1 and "true" are all rejected.
    if (!v->is_boolean()) Fail(entry, field, std::string("expected true or false, got ") + v->type_name());
    return v->get<bool>();
}

std::string CatalogueReader::String(const json& object, const std::string& entry, const char* field) const {
    const json* v = Find(object, field);
    if (!v) Fail(entry, field, "missing (expected a text)");
    if (!v->is_string()) Fail(entry, field, std::string("expected a text, got ") + v->type_name());
    return v->get<std::string>();
}

namespace {

// Turns a name or a number into an enum member. Numbers are compared with the listed members
// instead of being cast, so a value that belongs to no member gives an empty result. A member left
// out of the list can still be read by name but not by number.
template <typename E>
std::optional<E> EnumValue(const json& v, std::optional<E> (*fromName)(const std::string&),
                           std::initializer_list<E> members) {
    if (v.is_string()) return fromName(v.get<std::string>());
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        for (E e : members) {
            if (static_cast<int64_t>(e) == n) return e;
        }
    }
    return std::nullopt;
}

}  // namespace

UnlockSkinType CatalogueReader::UnlockType(const json& object, const std::string& entry, const char* field) const {
    const json* v = Find(object, field);
    if (!v) Fail(entry, field, "missing (expected Coin, Level, Spin, DailyGift or None)");
    const auto e = EnumValue<UnlockSkinType>(*v, &UnlockSkinTypeFromString,
                                             {UnlockSkinType::Coin, UnlockSkinType::Level, UnlockSkinType::Spin,
                                              UnlockSkinType::DailyGift, UnlockSkinType::None});
    // The values have a gap: 4 matches no member and ends here, while 5 gives None.
    if (!e) Fail(entry, field, "expected Coin, Level, Spin, DailyGift or None (0, 1, 2, 3, 5), got " + v->dump());
    return *e;
}

LocationType CatalogueReader::Location(const json& object, const std::string& entry, const char* field) const {
    const json* v = Find(object, field);
    if (!v) Fail(entry, field, "missing (expected Premium, Rescue or Purchase)");
    const auto e = EnumValue<LocationType>(*v, &LocationTypeFromString,
                                           {LocationType::Premium, LocationType::Rescue, LocationType::Purchase});
    if (!e) Fail(entry, field, "expected Premium, Rescue or Purchase (0, 1, 2), got " + v->dump());
    return *e;
}

ItemType CatalogueReader::Item(const json& object, const std::string& entry, const char* field) const {
    const json* v = Find(object, field);
    if (!v) Fail(entry, field, "missing (expected Coin, Heart or Skin)");
    const auto e = EnumValue<ItemType>(*v, &ItemTypeFromString, {ItemType::Coin, ItemType::Heart, ItemType::Skin});
    if (!e) Fail(entry, field, "expected Coin, Heart or Skin (0, 1, 2), got " + v->dump());
    return *e;
}

// Unknown fields are rejected before the values are read, so a misspelt "vaule" is reported as
// unknown rather than as a missing "value".
Gift CatalogueReader::ReadGift(const json& value, const std::string& entry) const {
    const json& o = Object(value, entry);
    OnlyFields(o, entry, {"type", "value"});
    Gift gift;
    gift.type = Item(o, entry, "type");
    gift.value = Int32(o, entry, "value");
    // Zero is valid for a skin because the value is a number that identifies it; for coins and
    // hearts it is an amount, so zero would grant nothing.
    if (gift.type == ItemType::Skin && gift.value < 0) Fail(entry, "value", "a skin number cannot be negative");
    if (gift.type != ItemType::Skin && gift.value <= 0) {
        Fail(entry, "value", std::string("a reward of ") + ToString(gift.type) + " must be at least 1, got " +
                                 std::to_string(gift.value));
    }
    return gift;
}

void CatalogueReader::OnlyFields(const json& object, const std::string& entry,
                                 std::initializer_list<const char*> allowed) const {
    for (const auto& [key, value] : object.items()) {
        // The empty check guards key[0]; an empty key is then compared like any other name.
        if (!key.empty() && key[0] == '_') continue;
        bool known = false;
        for (const char* name : allowed) known = known || key == name;
        if (!known) Fail(entry, key, "unknown field");
    }
}

}  // namespace Scriptable
