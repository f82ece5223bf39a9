/*
 * Turns script text into an ordered list of steps by matching lines against a table of leading
 * words. Parse walks the lines and hands one that begins with `play` to PlayFile and other
 * non-blank ones to ParseStep, which picks a rule and lets its parser build the step. PlayFile
 * goes through Load, which calls Parse again, so played scripts nest by recursion and their steps
 * land where the play line stood. These calls share _reading, _parseDepth and _playedBytes, which
 * change even in const methods, so threads must not use one object at the same time.
 */
#include "engine/script/script_language.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine {

namespace {

// A step of a played script. The first one marks where the played script's "at" moments count from, the
// last one gives the mark back to the script that played it.
class PlayedStep : public ScriptStep {
public:
    PlayedStep(std::unique_ptr<ScriptStep> inner, bool first, bool last)
        : _inner(std::move(inner)), _first(first), _last(last) {}
    StepResult Start(ScriptContext& c) override {
        // The mark is set before the inner step starts, since that step may itself be a PlayedStep
        // from a deeper play. The marks then nest: outer begin, inner begin, inner end, outer end.
        if (_first) c.BeginPlayed();
        return Ended(c, _inner->Start(c));
    }
    StepResult Update(ScriptContext& c) override { return Ended(c, _inner->Update(c)); }
    void Abort(ScriptContext& c) override { _inner->Abort(c); }
    bool IsCheck() const override { return _inner->IsCheck(); }

private:
    StepResult Ended(ScriptContext& c, StepResult result) {
        if (_last && !result.running()) c.EndPlayed();
        return result;
    }
    std::unique_ptr<ScriptStep> _inner;
    bool _first, _last;
};

std::vector<std::string> SplitLead(const std::string& lead) {
    std::vector<std::string> words;
    std::istringstream in(lead);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string JoinList(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ", ";
        out += words[i];
    }
    return out;
}

// Messages quote paths and what a script wrote only this long.
constexpr size_t PATH_EXCERPT_BYTES = 300;
constexpr size_t NAME_EXCERPT_BYTES = 200;
constexpr size_t MESSAGE_EXCERPT_BYTES = 400;

std::string ShownPath(const std::string& path) { return ScriptLine::Excerpt(path, PATH_EXCERPT_BYTES); }

// Cuts before quoting, so an escape added by QuoteName is never split and the closing quote is
// kept: a 250 byte name shows its first 200 bytes in quotes, then "...".
std::string ShownName(const std::string& name) {
    if (name.size() <= NAME_EXCERPT_BYTES) return ScriptLine::QuoteName(name);
    return ScriptLine::QuoteName(name.substr(0, NAME_EXCERPT_BYTES)) + "...";
}

// What a path is when it is not a regular file, for "is not a regular file (a pipe)".
std::string KindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::block:
        case file_type::character: return "a device";
        case file_type::fifo: return "a pipe";
        case file_type::socket: return "a socket";
        default: return "not a plain file";
    }
}

std::string SizeCap() { return std::to_string(ScriptLanguage::MAX_FILE_BYTES >> 20) + " MiB"; }

}  // namespace

void ScriptLanguage::Add(std::string lead, Parser parser, bool timing) {
    Rule rule{SplitLead(lead), std::move(parser), timing};
    // Longest lead first, so "wait for scene" is tried before "wait".
    auto at = std::find_if(_rules.begin(), _rules.end(),
                           [&](const Rule& r) { return r.words.size() < rule.words.size(); });
    // Going in before the first shorter lead keeps equal lengths in the order they were added, so
    // of two rules with the same lead the earlier one wins. With leads of 3, 2 and 1 words, a new
    // one of 2 goes in front of the 1.
    _rules.insert(at, std::move(rule));
}

// Collects the next word of each longer rule that starts with the lead; the set sorts them and
// drops duplicates. With just "wait" and "wait for scene" added, asking after "wait" gives "for".
std::vector<std::string> ScriptLanguage::WordsAfter(std::string_view lead) const {
    auto leadWords = SplitLead(std::string(lead));
    std::set<std::string> words;
    for (const Rule& r : _rules) {
        if (r.words.size() <= leadWords.size()) continue;
        if (std::equal(leadWords.begin(), leadWords.end(), r.words.begin())) words.insert(r.words[leadWords.size()]);
    }
    return {words.begin(), words.end()};
}

std::string ScriptLanguage::UnknownAfter(std::string_view lead, std::string_view word,
                                         const std::vector<std::string>& words, bool quotedNameToo) {
    std::string out = "'";
    out += ScriptLine::Excerpt(word);
    out += "' cannot follow '";
    out += lead;
    out += "' (expected ";
    out += JoinList(words);
    if (quotedNameToo) out += words.empty() ? "a \"Name\"" : " or a \"Name\"";
    return out + ")";
}

// Commits to the first rule whose words all match; if its parser then fails, no shorter lead is
// tried. Steps already pushed stay in out on failure, which Parse covers by dropping its local
// script.
bool ScriptLanguage::ParseStep(ScriptLine& line, int lineNumber, const std::string& text, bool afterTiming,
                               std::vector<ScriptEntry>& out) const {
    for (const Rule& rule : _rules) {
        // Each rule works on its own copy, so words taken by a lead that matches only halfway are
        // still there for the next rule. For "wait 2s", the rule "wait for scene" takes "wait" and
        // misses "for"; the rule "wait" then starts afresh.
        ScriptLine attempt = line;
        bool matches = true;
        for (const auto& w : rule.words) {
            if (!attempt.Accept(w)) {
                matches = false;
                break;
            }
        }
        if (!matches) continue;
        if (rule.timing && afterTiming) {
            line.Fail("one timing per line: put '" + rule.words.front() + " ...' on a line of its own");
            return false;
        }
        auto step = rule.parser(attempt, *this);
        if (!step) {
            // The parser's error sits in the copy; copying it back is what lets the caller see it.
            line = attempt;
            if (!line.failed()) line.Fail("cannot read '" + ScriptLine::Excerpt(text) + "'");
            return false;
        }
        out.push_back({lineNumber, text, std::move(step)});
        if (rule.timing && !attempt.AtEnd()) {
            line = attempt;
            // The second step becomes an entry of its own with the same line number and text.
            // Passing true for afterTiming makes another timing rule fail, which limits the
            // recursion to one level.
            return ParseStep(line, lineNumber, text, true, out);
        }
        line = attempt;
        return line.End();
    }
    if (line.failed()) return false;
    auto first = line.Peek();
    if (!first) return false;
    std::set<std::string> leads;
    for (const Rule& r : _rules) leads.insert(r.words.front());
    std::string known = JoinList({leads.begin(), leads.end()});
    const std::string word = ScriptLine::Excerpt(first->text);
    if (first->quoted)
        return line.Fail("a line starts with a step, not with " + ScriptLine::QuoteName(word) + " (steps: " + known +
                         ")");
    return line.Fail("unknown step '" + word + "' (steps: " + known + ")");
}

bool ScriptLanguage::PlayFile(ScriptLine& line, const std::filesystem::path& baseDir,
                              std::vector<ScriptEntry>& out, std::string& playedError) const {
    std::string name;
    if (!line.Quoted("the script to play", name)) return false;
    if (!line.End()) return false;
    std::filesystem::path path = baseDir.empty() ? std::filesystem::path(name) : baseDir / name;
    // Only scripts: `play "/etc/passwd"` must not read any file there is and quote it back.
    if (path.extension() != ".script")
        return line.Fail("cannot play " + ShownName(name) + ": play takes only script files, named *.script");
    std::error_code ec;
    // The canonical form makes ./a.script and a.script compare equal, and it is the form Load
    // pushes on _reading.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    if (std::find(_reading.begin(), _reading.end(), canonical) != _reading.end())
        return line.Fail(ShownName(name) + " is already being played (a script cannot play itself)");
    if (_reading.size() >= MAX_PLAY_DEPTH)
        return line.Fail("cannot play " + ShownName(name) + ": plays go more than " + std::to_string(MAX_PLAY_DEPTH) +
                         " deep");
    Script inner;
    std::string error;
    if (!Load(path, inner, error)) {
        playedError = "cannot play " + ShownName(name) + ": " + error;
        return line.Fail(playedError);
    }
    const std::string from = path.filename().string();
    for (size_t i = 0; i < inner.entries.size(); ++i) {
        ScriptEntry& e = inner.entries[i];
        // Steps from a deeper play already carry their file name and keep it; their line numbers
        // belong to that file too.
        if (e.from.empty()) e.from = from;
        // The flags go by position in the flattened list, so steps of deeper plays count as well
        // and are wrapped a second time. A played script with no steps sets no mark at all.
        e.step = std::make_unique<PlayedStep>(std::move(e.step), i == 0, i + 1 == inner.entries.size());
        out.push_back(std::move(e));
    }
    return true;
}

bool ScriptLanguage::Parse(std::string_view text, const std::string& sourceName, Script& out, std::string& error,
                           const std::filesystem::path& baseDir) const {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(_parseDepth);
    // Only the outermost Parse starts the byte count anew; a nested one adds to it through Load.
    if (_parseDepth == 1) _playedBytes = 0;
    Script script;
    script.source = sourceName;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        ScriptLine line(raw);
        if (line.AtEnd()) continue;  // blank or comment
        std::string trimmed(Trim(raw));
        std::string playedError;
        const bool ok = line.Accept("play") ? PlayFile(line, baseDir, script.entries, playedError)
                                            : ParseStep(line, lineNumber, trimmed, false, script.entries);
        if (!ok) {
            // A played file's own message is already bounded; anything else is cut to a short line. Either
            // way no raw byte of the script reaches the message.
            const std::string problem =
                playedError.empty() ? ScriptLine::Excerpt(line.error(), MESSAGE_EXCERPT_BYTES) : playedError;
            // Nested failures stack their locations, outermost first: a.script:3: cannot play
            // "b.script": b.script:2: and then the problem.
            error = ShownPath(sourceName) + ":" + std::to_string(lineNumber) + ": " + ScriptLine::Printable(problem);
            return false;
        }
    }
    // out is replaced only once the whole text has parsed; on failure it keeps what it held.
    out = std::move(script);
    return true;
}

bool ScriptLanguage::ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    const std::string shown = ShownPath(path.string());
    // The type is checked before opening: a pipe would block the open, a device would never end.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Comes before the ec test because status may set ec for a missing file too.
    if (status.type() == fs::file_type::not_found) {
        error = shown + ": no such file";
        return false;
    }
    if (ec) {
        error = shown + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        error = shown + ": is a folder, not a script file";
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        error = shown + ": is " + KindOf(status.type()) + ", not a script file; it is not read";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = shown + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > MAX_FILE_BYTES) {
        error = shown + ": is " + std::to_string(size) + " bytes, more than the " + SizeCap() + " a script may hold";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = shown + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    // Read with a bound all the same: the file may grow, or report a size it does not have (/proc).
    std::string buffer(MAX_FILE_BYTES + 1, '\0');
    // The buffer is one byte larger than the cap, so filling it proves the file is too large:
    // 1048577 bytes read against 1048576 allowed.
    in.read(buffer.data(), std::streamsize(buffer.size()));
    // A short read sets the eof and fail bits, which is the normal case here, so only bad() is
    // taken as a read error.
    if (in.bad()) {
        error = shown + ": cannot be read to its end";
        return false;
    }
    buffer.resize(size_t(in.gcount()));
    if (buffer.size() > MAX_FILE_BYTES) {
        error = shown + ": holds more than the " + SizeCap() + " a script may hold";
        return false;
    }
    text = std::move(buffer);
    return true;
}

bool ScriptLanguage::Load(const std::filesystem::path& path, Script& out, std::string& error) const {
    std::string text;
    if (!ReadFile(path, text, error)) return false;
    // A depth above zero means a play line asked for this file. The script that the caller loads
    // itself is not counted.
    if (_parseDepth > 0) {
        _playedBytes += text.size();
        if (_playedBytes > MAX_PLAYED_BYTES) {
            error = ShownPath(path.string()) + ": the scripts played add up to more than " +
                    std::to_string(MAX_PLAYED_BYTES >> 20) + " MiB";
            return false;
        }
    }
    std::error_code ec;
    // Pushed just before Parse and popped whatever its result, so the list holds only the chain
    // now open. Playing the same file twice in a row is therefore allowed.
    _reading.push_back(std::filesystem::weakly_canonical(path, ec));
    const bool ok = Parse(text, path.string(), out, error, path.parent_path());
    _reading.pop_back();
    return ok;
}

}  // namespace Engine
