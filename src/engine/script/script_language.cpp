#include "engine/script/script_language.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine {

namespace {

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

}  // namespace

void ScriptLanguage::Add(std::string lead, Parser parser, bool timing) {
    Rule rule{SplitLead(lead), std::move(parser), timing};
    // Longest lead first, so "wait for scene" is tried before "wait".
    auto at = std::find_if(_rules.begin(), _rules.end(),
                           [&](const Rule& r) { return r.words.size() < rule.words.size(); });
    _rules.insert(at, std::move(rule));
}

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
    out += word;
    out += "' cannot follow '";
    out += lead;
    out += "' (expected ";
    out += JoinList(words);
    if (quotedNameToo) out += words.empty() ? "a \"Name\"" : " or a \"Name\"";
    return out + ")";
}

bool ScriptLanguage::ParseStep(ScriptLine& line, int lineNumber, const std::string& text, bool afterTiming,
                               std::vector<ScriptEntry>& out) const {
    for (const Rule& rule : _rules) {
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
            line.Fail("one timing per line: put '" + rule.words.front() + " …' on a line of its own");
            return false;
        }
        auto step = rule.parser(attempt, *this);
        if (!step) {
            line = attempt;
            if (!line.failed()) line.Fail("cannot read '" + text + "'");
            return false;
        }
        out.push_back({lineNumber, text, std::move(step)});
        if (rule.timing && !attempt.AtEnd()) {
            line = attempt;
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
    if (first->quoted)
        return line.Fail("a line starts with a step, not with " + ScriptLine::QuoteName(first->text) + " (steps: " +
                         known + ")");
    return line.Fail("unknown step '" + first->text + "' (steps: " + known + ")");
}

bool ScriptLanguage::PlayFile(ScriptLine& line, const std::filesystem::path& baseDir,
                              std::vector<ScriptEntry>& out) const {
    std::string name;
    if (!line.Quoted("the script to play", name)) return false;
    if (!line.End()) return false;
    std::filesystem::path path = baseDir.empty() ? std::filesystem::path(name) : baseDir / name;
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    if (std::find(_reading.begin(), _reading.end(), canonical) != _reading.end())
        return line.Fail(ScriptLine::QuoteName(name) + " is already being played (a script cannot play itself)");
    Script inner;
    std::string error;
    if (!Load(path, inner, error)) return line.Fail("cannot play " + ScriptLine::QuoteName(name) + ": " + error);
    const std::string from = path.filename().string();
    for (ScriptEntry& e : inner.entries) {
        if (e.from.empty()) e.from = from;
        out.push_back(std::move(e));
    }
    return true;
}

bool ScriptLanguage::Parse(std::string_view text, const std::string& sourceName, Script& out, std::string& error,
                           const std::filesystem::path& baseDir) const {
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
        const bool ok = line.Accept("play") ? PlayFile(line, baseDir, script.entries)
                                            : ParseStep(line, lineNumber, trimmed, false, script.entries);
        if (!ok) {
            error = sourceName + ":" + std::to_string(lineNumber) + ": " + line.error();
            return false;
        }
    }
    out = std::move(script);
    return true;
}

bool ScriptLanguage::Load(const std::filesystem::path& path, Script& out, std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::error_code ec;
    _reading.push_back(std::filesystem::weakly_canonical(path, ec));
    const bool ok = Parse(text.str(), path.string(), out, error, path.parent_path());
    _reading.pop_back();
    return ok;
}

}  // namespace Engine
