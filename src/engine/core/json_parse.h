#pragma once
// One way to turn outside text (saved records, content files, scripts' values) into JSON. Every failure of
// the JSON library, not only a syntax error, comes out as JsonParseError, and nesting is limited: the
// library copies and compares values recursively, so a value nested tens of thousands deep would overflow
// the stack long after parsing succeeded.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class JsonParseError : public std::runtime_error {
public:
    explicit JsonParseError(const std::string& message) : std::runtime_error(message) {}
};

struct JsonParseOptions {
    // Objects and lists inside one another, the outermost counting as 1. Content and records need a
    // handful of levels; this leaves room for deep scene trees.
    int maxDepth = 512;
    bool allowComments = false;
};

// Parses `text` as one JSON value. Throws JsonParseError with a short reason ("number overflow parsing
// '1e999'", "nested deeper than 512 levels") that the caller prefixes with what it was reading.
template <typename JsonT = nlohmann::json>
JsonT ParseJson(std::string_view text, const JsonParseOptions& options = {});

extern template nlohmann::json ParseJson<nlohmann::json>(std::string_view, const JsonParseOptions&);
extern template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const JsonParseOptions&);

}  // namespace Engine
