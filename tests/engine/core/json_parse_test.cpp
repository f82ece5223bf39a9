/*
 * Parses small texts and compares the outcome as a string: FailureOf gives "parsed" on success and
 * the error's message otherwise. The cases cover the wording of failures, the exact edge of the
 * nesting limit, and the options for comments and key order.
 */
#include "engine/core/json_parse.h"

#include <gtest/gtest.h>

#include <string>

using Engine::JsonParseError;
using Engine::ParseJson;

namespace {

// Nested(3) gives "[[[]]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Only JsonParseError is caught, so an exception of another type escapes and fails the test.
std::string FailureOf(const std::string& text, const Engine::JsonParseOptions& options = {}) {
    try {
        (void)ParseJson(text, options);
    } catch (const JsonParseError& e) {
        return e.what();
    }
    return "parsed";
}

}  // namespace

TEST(JsonParseTest, EveryLibraryFailureIsAParseErrorWithAPlainReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // 1e999 is well-formed but beyond a double's largest value, about 1.8e308, and the byte 0xff
    // never occurs in valid UTF-8.
    const Case cases[] = {
        {"{\"coin\":1e999}", "number overflow parsing '1e999'"},
        {"{\"coin\":", "unexpected end of input"},
        {"not json", "syntax error"},
        {"\"\xff\"", "invalid string"},
        {"", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        const std::string message = FailureOf(c.text);
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.text << " -> " << message;
        EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    }
}

TEST(JsonParseTest, NestingIsLimitedWithoutRecursingThroughTheWholeInput) {
    EXPECT_EQ(FailureOf(Nested(512)), "parsed");
    EXPECT_EQ(FailureOf(Nested(513)), "nested deeper than 512 levels");
    // Objects count as levels too: one object around three arrays makes 4, over the limit of 3.
    EXPECT_EQ(FailureOf("{\"a\":" + Nested(3) + "}", {.maxDepth = 3}), "nested deeper than 3 levels");
    // Deep enough to overflow the stack in a recursive copy of the value.
    EXPECT_EQ(FailureOf(Nested(200000)), "nested deeper than 512 levels");
}

TEST(JsonParseTest, CommentsOnlyWhenAskedAndBothKindsOfObject) {
    const std::string text = "// level\n{\"b\":1,\"a\":2}";
    EXPECT_NE(FailureOf(text), "parsed");
    const auto ordered = ParseJson<nlohmann::ordered_json>(text, {.allowComments = true});
    // ordered_json keeps the order of the text; the default type sorts its keys and would begin
    // with "a".
    EXPECT_EQ(ordered.begin().key(), "b");
    EXPECT_EQ(ParseJson(text, {.allowComments = true})["a"], 2);
}
