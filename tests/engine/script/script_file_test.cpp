// Script files: only regular files of a bounded size are read, `play` finds its scripts beside the script
// that plays them and plays nothing but scripts, and no message ever quotes a raw byte of what was read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/script/script_language.h"
#include "engine/script/script_line.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Only printable ASCII, no line breaks: what a terminal shows as one clean line.
bool IsOnePrintableLine(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string LoadError(const fs::path& path) {
    Script script;
    std::string error;
    if (ScriptLanguage::Standard().Load(path, script, error))
        return "(loaded " + std::to_string(script.entries.size()) + " steps)";
    return error;
}

struct BadFile {
    const char* what;
    // Makes the file in dir and returns the path to load.
    std::function<fs::path(const TestSupport::TempDir& dir)> make;
    const char* problem;  // the message after "<path>: "
};

// Each is refused before it is read: a device or pipe would never end (or never start), a folder is not an
// empty script that passes.
TEST(ScriptFileTest, RefusesWhatIsNotASmallRegularFile) {
    const BadFile cases[] = {
        {"missing file", [](auto& dir) { return dir.path() / "moves.script"; }, "no such file"},
        {"folder",
         [](auto& dir) {
             fs::create_directory(dir.path() / "levels.script");
             return dir.path() / "levels.script";
         },
         "is a folder, not a script file"},
        {"device", [](auto&) { return fs::path("/dev/zero"); }, "is a device, not a script file; it is not read"},
        {"link to a device",
         [](auto& dir) {
             fs::create_symlink("/dev/zero", dir.path() / "zero.script");
             return dir.path() / "zero.script";
         },
         "is a device, not a script file; it is not read"},
        {"pipe",
         [](auto& dir) {
             const fs::path path = dir.path() / "pipe.script";
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         "is a pipe, not a script file; it is not read"},
        {"over-large file",
         [](auto& dir) { return dir.Write("huge.script", std::string(ScriptLanguage::MAX_FILE_BYTES + 1, '\n')); },
         "is 1048577 bytes, more than the 1 MiB a script may hold"},
    };
    for (const BadFile& c : cases) {
        TestSupport::TempDir dir;
        const fs::path path = c.make(dir);
        EXPECT_EQ(LoadError(path), path.string() + ": " + c.problem) << c.what;
        // Played from another script, the same file is refused the same way, naming both.
        const fs::path run = dir.Write("run.script", "play \"" + path.string() + "\"\n");
        const std::string played = LoadError(run);
        if (path.extension() == ".script") {
            EXPECT_EQ(played, run.string() + ":1: cannot play \"" + path.string() + "\": " + path.string() + ": " +
                                  c.problem)
                << c.what;
        } else {
            EXPECT_TRUE(played.starts_with(run.string() + ":1: cannot play ")) << c.what << ": " << played;
        }
    }
}

TEST(ScriptFileTest, AFileOfExactlyTheLargestSizeIsRead) {
    TestSupport::TempDir dir;
    std::string text(ScriptLanguage::MAX_FILE_BYTES, '\n');
    text.replace(0, 12, "wait 1 frame");
    EXPECT_EQ(LoadError(dir.Write("big.script", text)), "(loaded 1 steps)");
}

// A played script is found from the folder of the script that plays it, and its own plays from its folder:
// the working directory plays no part.
TEST(ScriptFileTest, PlayFindsScriptsBesideTheScriptThatPlaysThem) {
    TestSupport::TempDir dir;
    dir.Write("runs/all.script", "play \"../levels/level_1.script\"\nplay \"extra.script\"\n");
    dir.Write("runs/extra.script", "tap Space\n");
    dir.Write("levels/level_1.script", "wait 1 frame\nplay \"common/start.script\"\n");
    dir.Write("levels/common/start.script", "press Left\n");
    Script script;
    std::string error;
    ASSERT_TRUE(ScriptLanguage::Standard().Load(dir.path() / "runs" / "all.script", script, error)) << error;
    ASSERT_EQ(script.entries.size(), 3u);
    EXPECT_EQ(script.entries[0].text, "wait 1 frame");
    EXPECT_EQ(script.entries[1].text, "press Left");
    EXPECT_EQ(script.entries[1].from, "start.script");
    EXPECT_EQ(script.entries[2].text, "tap Space");
    EXPECT_EQ(script.entries[2].from, "extra.script");
}

// `play` reads scripts only: any other file there is is refused without being read or quoted.
TEST(ScriptFileTest, PlayTakesOnlyScriptFiles) {
    TestSupport::TempDir dir;
    dir.Write("notes.txt", "root:x:0:0:secret\n");
    const struct {
        const char* name;
    } cases[] = {{"/etc/passwd"}, {"notes.txt"}, {"level_1.script.txt"}, {"level_1"}};
    for (const auto& c : cases) {
        const fs::path run = dir.Write("run.script", std::string("play \"") + c.name + "\"\n");
        EXPECT_EQ(LoadError(run), run.string() + ":1: cannot play \"" + c.name +
                                      "\": play takes only script files, named *.script")
            << c.name;
    }
}

// A script that plays itself, directly or through others, or plays too deep a chain, is an error rather than
// an endless read.
TEST(ScriptFileTest, PlayRefusesCyclesAndEndlessChains) {
    TestSupport::TempDir dir;
    const fs::path self = dir.Write("self.script", "wait 1 frame\nplay \"self.script\"\n");
    EXPECT_EQ(LoadError(self),
              self.string() + ":2: \"self.script\" is already being played (a script cannot play itself)");
    const fs::path viaFolder = dir.Write("sub/again.script", "play \"../sub/./again.script\"\n");
    EXPECT_NE(LoadError(viaFolder).find("is already being played"), std::string::npos);

    const size_t chain = ScriptLanguage::MAX_PLAY_DEPTH + 2;
    for (size_t i = 0; i < chain; ++i)
        dir.Write("chain_" + std::to_string(i) + ".script", "play \"chain_" + std::to_string(i + 1) + ".script\"\n");
    dir.Write("chain_" + std::to_string(chain) + ".script", "wait 1 frame\n");
    const std::string error = LoadError(dir.path() / "chain_0.script");
    EXPECT_NE(error.find("plays go more than " + std::to_string(ScriptLanguage::MAX_PLAY_DEPTH) + " deep"),
              std::string::npos)
        << error;
    EXPECT_TRUE(IsOnePrintableLine(error)) << error;
}

// Each played file is small, but played again and again (and each time playing the next) they would add up
// without end: the total is bounded too.
TEST(ScriptFileTest, PlayedFilesAddUpToABoundedTotal) {
    TestSupport::TempDir dir;
    dir.Write("big.script", std::string(ScriptLanguage::MAX_FILE_BYTES / 2, '\n'));
    std::string manyTimes;
    for (int i = 0; i < 40; ++i) manyTimes += "play \"big.script\"\n";
    const fs::path run = dir.Write("run.script", manyTimes);
    const std::string error = LoadError(run);
    EXPECT_NE(error.find(":33: cannot play \"big.script\": "), std::string::npos) << error;
    EXPECT_NE(error.find("big.script: the scripts played add up to more than 16 MiB"), std::string::npos) << error;
    // Parsed from text, the same count holds; and each new script starts counting afresh.
    Script script;
    std::string parseError;
    EXPECT_FALSE(ScriptLanguage::Standard().Parse(manyTimes, "text", script, parseError, dir.path()));
    const ScriptLanguage language = ScriptLanguage::Standard();
    const fs::path few = dir.Write("few.script", "play \"big.script\"\nplay \"big.script\"\n");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(language.Load(few, script, parseError)) << parseError;
}

struct UnreadableText {
    const char* what;
    std::string text;
    const char* shown;  // must appear in the message, escaped
};

// A binary file, or a line nobody could mean, is reported by file and line with a short excerpt whose
// unprintable bytes are escaped: the message is one clean line however the file looks.
TEST(ScriptFileTest, ErrorsQuoteOnlyShortPrintableExcerpts) {
    const UnreadableText cases[] = {
        {"terminal escapes", "wait 1 frame\n\x1b[2J\x1b]0;owned\x07 now\n", "'\\x1B[2J\\x1B]0;owned\\x07'"},
        {"bytes of a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "'\\x89PNG'"},
        {"non-ASCII word", "t\xc3\xa4p Space\n", "'t\\xC3\\xA4p'"},
        {"one endless word", std::string(200000, 'A') + "\n", "'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...'"},
        {"endless quoted name", "tap \"" + std::string(200000, '\x01'), "\\x01\\x01\\x01..."},
        {"endless key name", "press " + std::string(200000, '\xff'), "'\\xFF\\xFF"},
    };
    for (const UnreadableText& c : cases) {
        TestSupport::TempDir dir;
        const fs::path path = dir.Write("level.script", c.text);
        const std::string error = LoadError(path);
        const std::string line = c.text.starts_with("wait") ? ":2: " : ":1: ";
        EXPECT_TRUE(error.starts_with(path.string() + line)) << c.what << ": " << error;
        EXPECT_NE(error.find(c.shown), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(IsOnePrintableLine(error)) << c.what << ": " << error;
        EXPECT_LT(error.size(), path.string().size() + 400) << c.what << ": " << error;

        // Played from another script, the message names both files and stays as clean.
        const fs::path run = dir.Write("run.script", "play \"level.script\"\n");
        const std::string played = LoadError(run);
        EXPECT_TRUE(played.starts_with(run.string() + ":1: cannot play \"level.script\": " + path.string() + line))
            << c.what << ": " << played;
        EXPECT_TRUE(IsOnePrintableLine(played)) << c.what << ": " << played;
    }
}

TEST(ScriptFileTest, PrintableEscapesEveryByteOutsidePrintableAscii) {
    EXPECT_EQ(ScriptLine::Printable("Level 1 \"x\" \\ ~"), "Level 1 \"x\" \\ ~");
    EXPECT_EQ(ScriptLine::Printable(std::string("\t\n\r\0\x7f\x80\xff", 7)), "\\x09\\x0A\\x0D\\x00\\x7F\\x80\\xFF");
    // Escaping an escaped text changes nothing, so a message passed on from a played script stays readable.
    EXPECT_EQ(ScriptLine::Printable(ScriptLine::Printable("\x1b")), "\\x1B");
    EXPECT_EQ(ScriptLine::Excerpt("abcdef", 3), "abc...");
}

}  // namespace
