/*
 * Splits one script line into words on demand and offers typed readers on top of them. Scan finds
 * the word at _pos and caches it in _peeked; Peek shows that cache, and Next clears it and moves
 * _pos past the word. Errors are kept in the line itself: the first message given to Fail stays
 * and the readers return false, so a caller can chain them and look at error() once. The line owns
 * a copy of its text, so a copied ScriptLine is an independent reader, which allows trying a rule
 * and going back.
 */
#include "engine/script/script_line.h"

#include <charconv>
#include <cmath>

namespace Engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Number(double d) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

// "0.5s" -> 0.5 seconds, "500ms" -> 0.5 seconds; false when the word is not a number with such a unit.
bool SplitUnit(std::string_view word, double& value, std::string_view& unit) {
    // Letters are taken from the end, so an exponent stays in the number: "1e5" has an empty unit,
    // "500ms" gives 500 and "ms". unit points into word, which must outlive it.
    size_t i = word.size();
    while (i > 0 && ((word[i - 1] >= 'a' && word[i - 1] <= 'z'))) --i;
    unit = word.substr(i);
    return ScriptLine::ParseNumber(word.substr(0, i), value);
}

bool SecondsUnit(std::string_view unit, double& factor) {
    if (unit == "s" || unit == "sec" || unit == "second" || unit == "seconds") {
        factor = 1;
        return true;
    }
    if (unit == "ms") {
        factor = 0.001;
        return true;
    }
    return false;
}

}  // namespace

std::string ScriptDuration::ToString() const {
    if (inFrames) return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
    return Number(seconds) + "s";
}

ScriptLine::ScriptLine(std::string_view text) : _text(text) {
    if (!_text.empty() && _text.back() == '\r') _text.pop_back();
}

void ScriptLine::SkipSpaces() {
    while (_pos < _text.size() && IsSpace(_text[_pos])) ++_pos;
}

// Leaves _pos at the start of the word; Next moves it on. After a broken quote nothing is cached,
// so a later call stops at the same place and fails again.
bool ScriptLine::Scan() {
    if (_peeked) return true;
    SkipSpaces();
    if (_pos >= _text.size() || _text[_pos] == '#') return false;
    ScriptToken token;
    size_t i = _pos;
    if (_text[i] == '"') {
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < _text.size()) {
            char c = _text[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\' && i < _text.size()) {
                char e = _text[i++];
                switch (e) {
                    case 'n': token.text += '\n'; break;
                    case 't': token.text += '\t'; break;
                    default: token.text += e;  // \" \\ and anything else stand for themselves
                }
                continue;
            }
            token.text += c;
        }
        if (!closed) {
            Fail("the quoted name \"" + Excerpt(token.text) + " has no closing quote");
            return false;
        }
    } else {
        while (i < _text.size() && !IsSpace(_text[i])) token.text += _text[i++];
    }
    _peeked = std::move(token);
    _peekedEnd = i;
    return true;
}

// Does not scan, so a line with a broken quote is not at its end; the error appears on the next
// read.
bool ScriptLine::AtEnd() {
    if (_peeked) return false;
    SkipSpaces();
    return _pos >= _text.size() || _text[_pos] == '#';
}

std::optional<ScriptToken> ScriptLine::Peek() {
    if (!Scan()) return std::nullopt;
    return _peeked;
}

std::optional<ScriptToken> ScriptLine::Next() {
    if (!Scan()) return std::nullopt;
    auto token = std::move(_peeked);
    // An optional that was moved from still holds a value, so without the reset Scan would return
    // the spent word.
    _peeked.reset();
    _pos = _peekedEnd;
    return token;
}

bool ScriptLine::NextIs(std::string_view keyword) {
    auto t = Peek();
    return t && !t->quoted && t->text == keyword;
}

bool ScriptLine::Accept(std::string_view keyword) {
    if (!NextIs(keyword)) return false;
    Next();
    return true;
}

// The view points into _text, so it is good only while this line lives and is not assigned to. The
// words stay unread: a caller that has used the rest calls SkipRest, or End will find them.
std::string_view ScriptLine::RestRaw(bool keepComment, bool keepSpaces) {
    // _pos still stands before a peeked word, so dropping the cache puts that word back into the
    // rest.
    _peeked.reset();
    if (!keepSpaces) SkipSpaces();
    std::string_view rest = std::string_view(_text).substr(_pos);
    if (!keepComment) {
        // A word starting with '#' begins a comment.
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '#' && (i == 0 || IsSpace(rest[i - 1]))) {
                rest = rest.substr(0, i);
                break;
            }
        }
    }
    if (!keepSpaces) {
        while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    }
    return rest;
}

bool ScriptLine::Fail(std::string message) {
    // Later messages are dropped. An empty message would leave failed() false, so a failure needs
    // a text.
    if (_error.empty()) _error = std::move(message);
    return false;
}

bool ScriptLine::Keyword(std::string_view keyword, std::string_view context) {
    if (Accept(keyword)) return true;
    if (failed()) return false;
    auto t = Peek();
    if (!t) return Fail("missing '" + std::string(keyword) + "' " + std::string(context));
    return Fail("expected '" + std::string(keyword) + "' " + std::string(context) + ", not '" + Excerpt(t->text) +
                "'");
}

bool ScriptLine::Word(std::string_view what, std::string& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what));
    out = std::move(t->text);
    return true;
}

bool ScriptLine::Quoted(std::string_view what, std::string& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what) + " (in double quotes)");
    if (!t->quoted) return Fail(std::string(what) + " must be in double quotes: \"" + Excerpt(t->text) + "\"");
    out = std::move(t->text);
    return true;
}

bool ScriptLine::ParseNumber(std::string_view word, double& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return false;
    auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up, so "12x" fails, and isfinite refuses "inf" and "nan", which
    // from_chars accepts. out may have been written even when the result is false.
    return r.ec == std::errc{} && r.ptr == word.data() + word.size() && std::isfinite(out);
}

bool ScriptLine::ParseWholeNumber(std::string_view word, int64_t& out) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return false;
    auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc{} && r.ptr == word.data() + word.size();
}

std::string ScriptLine::QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // These are the two characters Scan needs escaped to read the name back: a"b becomes
        // "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ScriptLine::Printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // char may be signed; without the cast a byte like 0xE9 would be negative and index HEX
        // out of bounds. With it the byte comes out as \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    return out;
}

std::string ScriptLine::Excerpt(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return Printable(text);
    // Cutting comes before escaping, so an escape made here stays whole; 40 bytes may grow to 160
    // characters plus the dots.
    return Printable(text.substr(0, maxBytes)) + "...";
}

bool ScriptLine::Number(std::string_view what, double& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what));
    if (t->quoted || !ParseNumber(t->text, out))
        return Fail(std::string(what) + " '" + Excerpt(t->text) + "' is not a number");
    return true;
}

bool ScriptLine::WholeNumber(std::string_view what, int64_t& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what));
    if (t->quoted || !ParseWholeNumber(t->text, out))
        return Fail(std::string(what) + " '" + Excerpt(t->text) + "' is not a whole number");
    return true;
}

bool ScriptLine::Duration(std::string_view what, ScriptDuration& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what) + " (like 0.5s or 30 frames)");
    const std::string word = t->text;
    const std::string shown = Excerpt(word);
    double value = 0, factor = 1;
    std::string_view unit;
    // "500ms" is settled here as 500 * 0.001 = 0.5 seconds. A bare "30" splits too, but with an
    // empty unit, and goes on to the next branch, where the unit is a word of its own.
    if (!t->quoted && SplitUnit(word, value, unit) && !unit.empty()) {
        // "0.5s", "500ms"
        if (!SecondsUnit(unit, factor))
            return Fail(std::string(what) + " '" + shown + "' has an unknown unit (use s, ms or frames)");
    } else if (!t->quoted && ParseNumber(word, value)) {
        // "0.5 s", "30 frames"
        auto u = Peek();
        // 5 is offered as "5s or 5 frames", 0.5 only as "0.5s", since frames must be whole.
        if (!u || u->quoted) {
            int64_t whole = 0;
            std::string hint = shown + "s";
            if (ParseWholeNumber(word, whole)) hint += " or " + shown + " frames";
            return Fail(std::string(what) + " '" + shown + "' needs a unit: " + hint);
        }
        if (u->text == "frame" || u->text == "frames") {
            Next();
            int64_t frames = 0;
            // The word is read anew as an integer: 2.5 passed as a number above but cannot count
            // frames. A negative count is refused here because this path returns before the check
            // below.
            if (!ParseWholeNumber(word, frames) || frames < 0)
                return Fail(std::string(what) + " '" + shown + " " + Excerpt(u->text) +
                            "' is not a whole number of frames");
            out = ScriptDuration::Frames(frames);
            return true;
        }
        if (!SecondsUnit(u->text, factor))
            return Fail(std::string(what) + " '" + shown + " " + Excerpt(u->text) +
                        "' has an unknown unit (use s, ms or frames)");
        Next();
    } else {
        return Fail(std::string(what) + " '" + shown + "' is not a duration (like 0.5s or 30 frames)");
    }
    if (value < 0) return Fail(std::string(what) + " '" + shown + "' is negative");
    out = ScriptDuration::Seconds(value * factor);
    return true;
}

bool ScriptLine::Comparison(CompareOp& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing comparison (==, !=, <, <=, >, >= or contains)");
    auto op = t->quoted ? std::nullopt : ParseCompareOp(t->text);
    if (!op) return Fail("'" + Excerpt(t->text) + "' is not a comparison (==, !=, <, <=, >, >= or contains)");
    out = *op;
    return true;
}

bool ScriptLine::Literal(std::string_view what, ScriptValue& out) {
    auto t = Next();
    if (!t) return failed() ? false : Fail("missing " + std::string(what));
    // Tested first, so that "true" and "12" in quotes stay text.
    if (t->quoted) {
        out = ScriptValue::String(t->text);
        return true;
    }
    if (t->text == "true" || t->text == "false") {
        out = ScriptValue::Bool(t->text == "true");
        return true;
    }
    if (t->text == "null") {
        out = ScriptValue::Null();
        return true;
    }
    int64_t whole = 0;
    double real = 0;
    // Whole numbers are tried first, so 3 becomes an Integer and 3.0 a Real. One too large for
    // int64_t, like 9223372036854775808, falls through to Real.
    if (ParseWholeNumber(t->text, whole)) {
        out = ScriptValue::Integer(whole);
        return true;
    }
    if (ParseNumber(t->text, real)) {
        out = ScriptValue::Real(real);
        return true;
    }
    return Fail(std::string(what) + " '" + Excerpt(t->text) +
                "' is not a number, true, false, null or a \"quoted text\"");
}

bool ScriptLine::End() {
    if (failed()) return false;
    if (AtEnd()) return true;
    auto t = Peek();
    // Words are left, yet Peek found none: a broken quote, whose error is already set.
    if (!t) return false;
    return Fail("unexpected '" + Excerpt(t->text) + "' at the end");
}

bool ScriptLine::OptionalWithin(std::optional<ScriptDuration>& out) {
    // A missing limit is fine and leaves out as it was; a broken quote in its place is a failure.
    if (!Accept("within")) return !failed();
    ScriptDuration d;
    if (!Duration("time limit", d)) return false;
    out = d;
    return true;
}

}  // namespace Engine
