#pragma once
// ScriptLine: reads one line of a script word by word for the step parsers. Words are separated by spaces;
// "quoted names" keep their spaces (\" and \\ inside them); a word starting with '#' starts a comment that
// runs to the end of the line. Words are read lazily, so a step that takes the rest of the line verbatim
// (typed text in a recorded line) sees it untouched.
//
// Every reading helper sets error() to what was wrong and returns false, so parsers can chain them:
//   if (!line.Quoted("scene name", name) || !line.End()) return nullptr;
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/script/script_value.h"

namespace Engine {

struct ScriptToken {
    std::string text;
    bool quoted = false;
};

// How long something lasts or how far away it is: seconds of frame time, or a number of frames.
struct ScriptDuration {
    bool inFrames = false;
    double seconds = 0;
    int64_t frames = 0;

    static ScriptDuration Seconds(double s) { return {false, s, 0}; }
    static ScriptDuration Frames(int64_t n) { return {true, 0, n}; }
    // "0.5s", "30 frames", "1 frame"
    std::string ToString() const;
    bool operator==(const ScriptDuration&) const = default;
};

class ScriptLine {
public:
    explicit ScriptLine(std::string_view text);

    // No words left (a comment counts as the end).
    bool AtEnd();
    // The next word without taking it; nullopt at the end or on a broken quote (error() says which).
    std::optional<ScriptToken> Peek();
    std::optional<ScriptToken> Next();
    // Takes the next word when it is this unquoted keyword.
    bool Accept(std::string_view keyword);
    // Whether the next word is this unquoted keyword (without taking it).
    bool NextIs(std::string_view keyword);

    // The rest of the line as written, without the spaces around it; a trailing comment is cut unless
    // keepComment (typed text may contain '#'). keepSpaces keeps the spaces too.
    std::string_view RestRaw(bool keepComment = false, bool keepSpaces = false);
    // Everything read so far is done with: the line counts as fully read.
    void SkipRest() { _pos = _text.size(); }

    // ---- Reading helpers: false with error() set when the word is missing or wrong ----
    bool Keyword(std::string_view keyword, std::string_view context);
    bool Word(std::string_view what, std::string& out);
    bool Quoted(std::string_view what, std::string& out);
    bool Number(std::string_view what, double& out);
    bool WholeNumber(std::string_view what, int64_t& out);
    // "0.5s", "0.5 s", "500ms", "2 seconds", "30 frames", "1 frame".
    bool Duration(std::string_view what, ScriptDuration& out);
    // == != < <= > >= contains
    bool Comparison(CompareOp& out);
    // A quoted string, a number, true, false or null.
    bool Literal(std::string_view what, ScriptValue& out);
    // Nothing may follow.
    bool End();
    // An optional "within DURATION" suffix: the goal's timeout.
    bool OptionalWithin(std::optional<ScriptDuration>& out);

    bool Fail(std::string message);
    const std::string& error() const { return _error; }
    bool failed() const { return !_error.empty(); }

    // Parses a number word exactly ("12", "-3.5", "+2"); no unit, nothing after it.
    static bool ParseNumber(std::string_view word, double& out);
    static bool ParseWholeNumber(std::string_view word, int64_t& out);
    // Quotes a name the way a script writes it: "Level 1".
    static std::string QuoteName(std::string_view name);
    // Text that is safe to print: every byte that is not printable ASCII becomes \xNN, so a message about a
    // binary file never sends raw bytes to the terminal. Escaped text stays as it is when escaped again.
    static std::string Printable(std::string_view text);
    // A short piece of what a script wrote, for a message: printable, and cut to maxBytes with "...".
    static std::string Excerpt(std::string_view text, size_t maxBytes = EXCERPT_BYTES);
    static constexpr size_t EXCERPT_BYTES = 40;

private:
    // Scans the word at _pos into _peeked; false at the end or on a broken quote.
    bool Scan();
    void SkipSpaces();

    std::string _text;
    size_t _pos = 0;
    std::optional<ScriptToken> _peeked;
    size_t _peekedEnd = 0;
    std::string _error;
};

}  // namespace Engine
