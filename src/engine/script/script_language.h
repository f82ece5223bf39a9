#pragma once
// ScriptLanguage: turns the text of a script into its steps. Each kind of line is a rule keyed by its
// leading words ("wait for scene", "press", "expect record"); the longest matching lead wins, so the game can
// add its own lines next to the generic ones. A timing rule ("at 2.5s", "at frame 120", a recorded
// "frame 120") may be followed by another step on the same line. Parse errors name the file, the line and
// what was wrong: "level1.txt:4: unknown key or control 'Lft'"; what the script wrote is quoted only in
// short, printable excerpts (other bytes as \xNN), so a message about a binary file is still one clean line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/script_line.h"
#include "engine/script/script_step.h"

namespace Engine {

struct ScriptEntry {
    int line = 0;
    std::string text;  // the line as written, trimmed
    std::unique_ptr<ScriptStep> step;
    // The file the step was read from when another script played it (`play "level_1.script"`); empty for the
    // script itself.
    std::string from;
};

struct Script {
    std::string source;  // file name, for messages
    std::vector<ScriptEntry> entries;
};

class ScriptLanguage {
public:
    // Reads the rest of a line after its leading words. Returns the step, or nullptr with line's error set.
    using Parser = std::function<std::unique_ptr<ScriptStep>(ScriptLine& line, const ScriptLanguage& language)>;

    // lead: one or more words separated by single spaces. A timing rule leaves the rest of the line to be
    // read as another step.
    void Add(std::string lead, Parser parser, bool timing = false);

    // The generic steps: timing, keys and controls, UI elements, scenes and objects, analytics, recorded
    // input lines.
    static ScriptLanguage Standard();

    // The most a script file may hold; a larger file is refused before it is read.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;
    // Plays inside plays, deepest: a longer chain is refused like a script that plays itself.
    static constexpr size_t MAX_PLAY_DEPTH = 32;
    // All the files one script plays, counted each time they are played, may hold this much: a script that
    // plays a large one many times, each of those playing it again, stops here instead of growing without end.
    static constexpr std::uintmax_t MAX_PLAYED_BYTES = 16 << 20;

    // `play "other.script"` lines take in the steps of another script, so a long run can be put together
    // from level solutions. A relative name is found from baseDir (the current directory when empty); Load
    // passes the folder of the file it reads, so a script plays its neighbours wherever it is started from.
    // Only files named *.script are played.
    bool Parse(std::string_view text, const std::string& sourceName, Script& out, std::string& error,
               const std::filesystem::path& baseDir = {}) const;
    // Reads a script file: a regular file of at most MAX_FILE_BYTES. A missing file, a folder, a device, a
    // pipe or a larger file is an error naming the path, and is never read.
    bool Load(const std::filesystem::path& path, Script& out, std::string& error) const;
    // The text of a script file, under the same rules as Load.
    static bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error);

    // The words that may follow a lead ("expect" -> analytics, no, record, scene), for messages of rules
    // that take a name after their lead.
    std::vector<std::string> WordsAfter(std::string_view lead) const;
    // "unknown expectation 'foo' (after 'expect': analytics, no, record, scene or a \"Name\")"
    static std::string UnknownAfter(std::string_view lead, std::string_view word, const std::vector<std::string>& words,
                                    bool quotedNameToo);

private:
    struct Rule {
        std::vector<std::string> words;
        Parser parser;
        bool timing = false;
    };
    // Reads one step from line, appending entries; a timing rule recurses once for the rest of the line.
    bool ParseStep(ScriptLine& line, int lineNumber, const std::string& text, bool afterTiming,
                   std::vector<ScriptEntry>& out) const;

    // A failure of the played file itself comes back in playedError, already a whole message.
    bool PlayFile(ScriptLine& line, const std::filesystem::path& baseDir, std::vector<ScriptEntry>& out,
                  std::string& playedError) const;

    std::vector<Rule> _rules;
    // Files being read, innermost last: a script that plays itself is an error, not an endless read.
    mutable std::vector<std::filesystem::path> _reading;
    // Bytes of played files read for the outermost Parse, and how deep Parse is now.
    mutable std::uintmax_t _playedBytes = 0;
    mutable int _parseDepth = 0;
};

}  // namespace Engine
