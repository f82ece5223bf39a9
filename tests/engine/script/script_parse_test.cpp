// Reading scripts: every kind of line people write is accepted, and every mistake is reported with the
// file, the line and what was wrong.
#include <gtest/gtest.h>

#include "engine/script/script_controls.h"
#include "engine/script/script_language.h"
#include "engine/script/script_line.h"
#include "script_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

using ScriptParseTest = ScriptTestSupport::ScriptTest;

// text is parsed as a whole one-line script, and steps is compared with the number of entries it
// leaves. That is why comment and blank lines expect 0, while "at 2.5 seconds press Left" expects
// 2: one entry for the moment and one for the press.
struct GoodLine {
    const char* text;
    size_t steps;  // a timing prefix and its step are two
};

// The rows together are the accepted grammar: both units of time, names in and out of quotes,
// optional limits, and recorded lines. The row "frame 160 text Hello # not a comment" matters
// because a '#' there belongs to the text, while the one after "StartButton" starts a comment.
TEST_F(ScriptParseTest, AcceptsEveryKindOfLine) {
    // The row "tap jump" names a control and not a key, so the name has to be bound before that
    // line is parsed.
    ScriptControls::Bind("jump", Key::Space);
    const GoodLine lines[] = {
        {"# a comment", 0},
        {"   ", 0},
        {"at frame 120", 1},
        {"at 2.5s", 1},
        {"at 2.5 seconds press Left", 2},
        {"at frame 3 tap \"StartButton\"   # trailing comment", 2},
        {"wait 0.5s", 1},
        {"wait 500ms", 1},
        {"wait 30 frames", 1},
        {"wait 1 frame", 1},
        {"press Left", 1},
        {"release left", 1},  // key names in any case
        {"release all", 1},
        {"tap Space", 1},
        {"tap jump", 1},
        {"hold Right for 0.3s", 1},
        {"hold \"LeftButton\" for 12 frames", 1},
        {"press \"Level Panel/Play Button\"", 1},
        {"tap \"Say \\\"hi\\\"\"", 1},
        {"wait for scene \"Level 1\"", 1},
        {"wait for scene \"Level 1\" within 5s", 1},
        {"wait until scene \"Menu\" within 90 frames", 1},
        {"wait until \"WinPopup\" active", 1},
        {"wait until \"WinPopup\" inactive within 2s", 1},
        {"expect scene \"Menu\"", 1},
        {"expect \"HUD/Coins\" active", 1},
        {"expect analytics \"Lv_1_W\"", 1},
        {"expect analytics \"Lv\" with State == \"Lv_1_win\"", 1},
        {"expect analytics user_property MaxLevel == \"4\"", 1},
        {"expect analytics user_property MaxLevel >= 4", 1},
        {"expect no analytics \"Lv_1_L\"", 1},
        {"wait for analytics \"InterAds\" within 3s", 1},
        {"set timeout 30s", 1},
        {"log \"reached the gate\"", 1},
        {"quit", 1},
        // Recorded lines, with and without their frame.
        {"frame 120 key down Left", 2},
        {"frame 130 pointer down 0 640 360", 2},
        {"frame 141 mouse move 30 40", 2},
        {"frame 150 gamepad 1 down A", 2},
        {"frame 160 text Hello # not a comment", 2},
        {"key up Left", 1},
    };
    for (const auto& line : lines) {
        // A fresh script for each row keeps the counts apart; entries left over from an earlier
        // row could otherwise be counted in a later one.
        Script script;
        std::string error;
        // EXPECT and not ASSERT, so one refused line does not hide the rows after it. The row's
        // text is printed because the failure would otherwise point at this same line for all
        // rows.
        EXPECT_TRUE(ScriptLanguage::Standard().Parse(line.text, "test.script", script, error))
            << line.text << " -> " << error;
        EXPECT_EQ(script.entries.size(), line.steps) << line.text;
    }
}

// The error is the full wording after the file and line, so a change to a message has to be made
// here as well.
struct BadLine {
    const char* text;
    const char* error;  // the whole message after "test.script:1: "
};

// Many of these messages are built from the bad line itself: "wait 30" is answered with both 30s
// and 30 frames, and "wait 0.5" with 0.5s alone, since half a frame is no choice to offer. Keep
// such suggestions valid lines when changing the wording.
TEST_F(ScriptParseTest, NamesWhatIsWrongOnABadLine) {
    // The message for "press Lft" lists the bound controls, so exactly this binding is needed for
    // it to read "controls: jump".
    ScriptControls::Bind("jump", Key::Space);
    const BadLine lines[] = {
        {"hold Right 0.3s", "expected 'for' after what to hold (hold Right for 0.5s), not '0.3s'"},
        {"press Lft",
         "unknown key or control 'Lft' (keys are named like Left, Space, A, Digit1; controls: jump; UI elements go "
         "in double quotes)"},
        {"wait 0.5", "wait '0.5' needs a unit: 0.5s"},
        {"wait 30", "wait '30' needs a unit: 30s or 30 frames"},
        {"wait 2h", "wait '2h' has an unknown unit (use s, ms or frames)"},
        {"wait -1s", "wait '-1s' is negative"},
        {"wait for scene Menu", "scene name must be in double quotes: \"Menu\""},
        {"wait for lunch", "'lunch' cannot follow 'wait for' (expected analytics, scene)"},
        {"wait until \"Popup\" shown", "expected 'active' or 'inactive' after the object name, not 'shown'"},
        {"expect coins == 3", "'coins' cannot follow 'expect' (expected analytics, no, scene or a \"Name\")"},
        {"expect scene \"Menu\" now", "unexpected 'now' at the end"},
        {"expect analytics user_property MaxLevel ~ 4", "'~' is not a comparison (==, !=, <, <=, >, >= or contains)"},
        {"expect analytics user_property MaxLevel == four",
         "value 'four' is not a number, true, false, null or a \"quoted text\""},
        {"wait for scene \"Menu\" within 5", "time limit '5' needs a unit: 5s or 5 frames"},
        {"at frame -3", "frame number -3 is below 0"},
        {"at 30 frames", "write 'at frame 30' for a frame"},
        {"at 2s at 3s press Left", "one timing per line: put 'at ...' on a line of its own"},
        {"tap \"Start", "the quoted name \"Start has no closing quote"},
        {"tap \"\"", "an element name cannot be empty"},
        {"frame 12 key down Lft", "unknown key 'Lft'"},
        {"frame twelve key down Left", "frame number 'twelve' is not a whole number"},
        {"\"StartButton\"", "a line starts with a step, not with \"StartButton\" (steps: at, expect, frame, gamepad, "
                            "hold, key, log, mouse, pointer, press, quit, release, set, tap, text, wait)"},
        {"fly away", "unknown step 'fly' (steps: at, expect, frame, gamepad, hold, key, log, mouse, pointer, press, "
                     "quit, release, set, tap, text, wait)"},
    };
    for (const auto& line : lines) {
        // The comparison is for equality and not for a part of the text, so it also catches a
        // wrong line number or words added at the end. Each row is a script of one line, hence the
        // fixed 1.
        EXPECT_EQ(ParseError(line.text), std::string("test.script:1: ") + line.error) << line.text;
    }
}

TEST_F(ScriptParseTest, ErrorsCountLinesFromTheTopOfTheFile) {
    EXPECT_EQ(ParseError("# setup\n\r\npress Left\r\nhold Left for\n"),
              "test.script:4: missing hold time (like 0.5s or 30 frames)");
}

TEST_F(ScriptParseTest, AGameCanAddItsOwnLines) {
    // The new line goes into a language object held by this test, which is then passed to
    // ParseError in place of the default one.
    ScriptLanguage language = ScriptLanguage::Standard();
    int made = 0;
    // The words "expect lives" pick this function, which reads what follows them from the line and
    // hands back the finished step. A null return means the line was refused.
    language.Add("expect lives", [&](ScriptLine& line, const ScriptLanguage&) -> std::unique_ptr<ScriptStep> {
        int64_t n = 0;
        // No message is set here: WholeNumber leaves it on the line, using the label given to it.
        // "lives" and the word "many" thus become "lives 'many' is not a whole number".
        if (!line.WholeNumber("lives", n)) return nullptr;
        // Counted after the number has been read, so a refused line does not add to it.
        ++made;
        // A parser has to return some step, and this one is done at its first update, so it would
        // not hold up a script.
        struct Nothing : ScriptStep {
            StepResult Update(ScriptContext&) override { return StepResult::Done(); }
        };
        return std::make_unique<Nothing>();
    });
    // An empty string from ParseError means the line was accepted.
    EXPECT_EQ(ParseError("expect lives 3", language), "");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ParseError("expect lives many", language), "test.script:1: lives 'many' is not a whole number");
    // The generic expectations keep working next to it, and the new word is offered in messages.
    EXPECT_EQ(ParseError("expect scene \"Menu\"", language), "");
    // "lives" has taken its place between analytics and no: the choices are listed in alphabetical
    // order, with the quoted name last.
    EXPECT_EQ(ParseError("expect coins", language),
              "test.script:1: 'coins' cannot follow 'expect' (expected analytics, lives, no, scene or a \"Name\")");
}

}  // namespace

// A long run is put together from other scripts; their failures name the file they came from, and a script
// that ends up playing itself is refused instead of read forever.
TEST_F(ScriptParseTest, PlayTakesInAnotherScriptsSteps) {
    TestSupport::TempDir dir;
    dir.Write("level_1.script", "wait 2 frames\ntap Space\n");
    dir.Write("run.script", "press Left\nplay \"level_1.script\"\nrelease all\n");
    dir.Write("loop.script", "wait 1 frame\nplay \"loop_b.script\"\n");
    // loop.script plays loop_b.script, which plays loop.script again, so the circle is found only
    // by remembering the whole chain of open scripts and not just the one directly above.
    dir.Write("loop_b.script", "play \"loop.script\"\n");
    Script script;
    std::string error;
    // ASSERT, because the entries are read by index below.
    ASSERT_TRUE(ScriptLanguage::Standard().Load(dir.path() / "run.script", script, error)) << error;
    // One press, two steps from level_1.script and one release make 4. The play line is replaced
    // by the steps it brings in and leaves no entry of its own.
    ASSERT_EQ(script.entries.size(), 4u);
    // Steps written in the loaded script itself have an empty name; a name appears just on steps
    // taken from another script.
    EXPECT_EQ(script.entries[0].from, "");
    EXPECT_EQ(script.entries[1].from, "level_1.script");
    EXPECT_EQ(script.entries[2].line, 2);
    EXPECT_EQ(script.entries[2].text, "tap Space");
    EXPECT_EQ(script.entries[3].line, 3);

    EXPECT_FALSE(ScriptLanguage::Standard().Load(dir.path() / "loop.script", script, error));
    EXPECT_NE(error.find("already being played"), std::string::npos) << error;
    dir.Write("missing.script", "play \"nowhere.script\"\n");
    EXPECT_FALSE(ScriptLanguage::Standard().Load(dir.path() / "missing.script", script, error));
    // The failure is placed at the play line of the script that asked, since the file it names has
    // no lines to point to.
    EXPECT_NE(error.find("missing.script:1: cannot play \"nowhere.script\""), std::string::npos) << error;
}
