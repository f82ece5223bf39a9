#pragma once
// Files no JSON reader of the game may take: each must be refused with a message naming the file and the
// reason, never crash or escape as a library exception.
#include <string>
#include <vector>

namespace TestSupport {

struct HostileJson {
    const char* label;
    std::string text;
    const char* reason;  // a piece of the message the reader must give
};

inline std::vector<HostileJson> HostileJsonTexts() {
    constexpr int DEPTH = 100000;  // about 200 KB: deep enough to overflow the stack of a recursive reader
    return {
        {"NumberTooLargeForADouble", R"({"objects": [], "value": 1e999})", "number overflow parsing '1e999'"},
        {"DeepNesting", "{\"a\": " + std::string(DEPTH, '[') + std::string(DEPTH, ']') + "}", "nested deeper than"},
        {"InvalidUtf8", "{\"name\": \"\xff\"}", "invalid string"},
        {"CutShort", "{\"a\": [1, ", "unexpected end of input"},
    };
}

}  // namespace TestSupport
