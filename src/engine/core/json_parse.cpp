#include "engine/core/json_parse.h"

namespace Engine {
namespace {

// Thrown from the parser's callback to stop at the first container past the limit.
struct TooDeep {};

// The library prefixes its messages with "[json.exception.parse_error.101] parse error at line 1, ...";
// the bracketed id means nothing to a player or designer.
std::string Reason(const nlohmann::json::exception& e) {
    std::string message = e.what();
    if (!message.empty() && message.front() == '[') {
        const auto close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

}  // namespace

template <typename JsonT>
JsonT ParseJson(std::string_view text, const JsonParseOptions& options) {
    const int maxDepth = options.maxDepth;
    typename JsonT::parser_callback_t limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event,
                                                              JsonT&) {
        // `depth` counts the containers around the one starting.
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maxDepth) throw TooDeep{};
        return true;
    };
    try {
        return JsonT::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/true, options.allowComments);
    } catch (const TooDeep&) {
        throw JsonParseError("nested deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        throw JsonParseError(Reason(e));
    }
}

template nlohmann::json ParseJson<nlohmann::json>(std::string_view, const JsonParseOptions&);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const JsonParseOptions&);

}  // namespace Engine
