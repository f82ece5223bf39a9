/*
 * Checks the text form of input, from single lines up to whole files. ParseLine sorts a line into
 * event, blank or error, and FormatLine turns a frame number and an event back into text.
 * InputPlayback loads many such lines from a string or a file, puts the source name and line
 * number in front of a line's error, and refuses frames that run backwards. A failed load leaves
 * the events it already had in place.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/input/input_playback.h"
#include "engine/input/input_script.h"

using namespace Engine;

namespace {

// The comparison is exact, so each line must be spelt as FormatLine writes it: Digit7 rather than
// 7, single blanks between words, and no number for gamepad 0. The value 0.1 has no exact binary
// form, so it also shows that numbers are written short.
TEST(InputScriptTest, EveryActionRoundTripsThroughItsTextForm) {
    const std::string lines[] = {
        "frame 120 key down Left",
        "frame 121 key up Left",
        "frame 122 key cancel Escape",
        "frame 130 pointer down 0 640 360",
        "frame 131 pointer move 0 650.25 359.5",
        "frame 131 pointer up 0 640 360",
        "frame 132 pointer cancel 3",
        "frame 133 pointer down -1 10 20",
        "frame 133 pointer cancel -1",
        "frame 134 mouse move 30 40",
        "frame 135 mouse down right 30 40",
        "frame 136 mouse up middle 30 40",
        "frame 137 mouse wheel 0 -1",
        "frame 150 gamepad down A",
        "frame 151 gamepad 1 up DPadLeft",
        "frame 152 gamepad cancel B",
        "frame 153 gamepad axis LeftX -0.75",
        "frame 154 gamepad 2 axis TriggerRight 0.1",
        "frame 160 text Hello, two  spaces \\\\ and \\n",
        "frame 0 key down Digit7",
    };
    for (const auto& line : lines) {
        auto parsed = InputScript::ParseLine(line);
        ASSERT_EQ(parsed.kind, InputScript::LineKind::Event) << line << ": " << parsed.error;
        EXPECT_TRUE(parsed.event.event.simulated);
        EXPECT_EQ(InputScript::FormatLine(parsed.event.frame, parsed.event.event), line);
    }
}

TEST(InputScriptTest, ParsedEventsCarryTheirValues) {
    // Typed text runs to the end of the line, so its last blank is kept, and the two characters \t
    // become one tab.
    auto text = InputScript::ParseLine("frame 9 text a\\tb ");
    ASSERT_EQ(text.kind, InputScript::LineKind::Event);
    EXPECT_EQ(text.event.event.text, "a\tb ");
    // Outside typed text, blanks at the start, runs of blanks and a trailing carriage return do
    // not matter.
    auto pointer = InputScript::ParseLine("  frame 4   pointer   down 2 1.5 -3\r");
    ASSERT_EQ(pointer.kind, InputScript::LineKind::Event) << pointer.error;
    EXPECT_EQ(pointer.event.frame, 4);
    EXPECT_EQ(pointer.event.event.type, InputEventType::PointerDown);
    EXPECT_EQ(pointer.event.event.id, 2);
    EXPECT_EQ(pointer.event.event.position, (Vec2{1.5f, -3}));
    // A bare digit is a second spelling of the digit key.
    auto digit = InputScript::ParseLine("frame 1 key down 5");
    EXPECT_EQ(digit.event.event.key, Key::Digit5);
    // A lone carriage return is what an empty line of a Windows file leaves once it is split at
    // the newline.
    for (const char* blank : {"", "   ", "# frame 1 key down Left", "\r"}) {
        EXPECT_EQ(InputScript::ParseLine(blank).kind, InputScript::LineKind::Blank) << blank;
    }
}

TEST(InputScriptTest, BrokenLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is a fragment that the error must contain. The limits differ by kind: pointer
    // -1 is the mouse, so ids are refused only below it, and -0.5 is out of range for a trigger
    // though a stick may go down to -1. Many number parsers accept "nan", so it has to be refused
    // on purpose.
    const Case cases[] = {
        {"key down Left", "starts with 'frame N'"},
        {"frame", "missing frame number"},
        {"frame -2 key down Left", "frame number '-2'"},
        {"frame x key down Left", "frame number 'x'"},
        {"frame 1", "missing action"},
        {"frame 1 jump", "unknown action 'jump'"},
        {"frame 1 key press Left", "key action 'press'"},
        {"frame 1 key down Lft", "unknown key 'Lft'"},
        {"frame 1 key down Left now", "unexpected 'now'"},
        {"frame 1 pointer down 0 640", "missing y position"},
        {"frame 1 pointer down zero 1 2", "pointer id 'zero'"},
        {"frame 1 pointer down -2 1 2", "below -1"},
        {"frame 1 pointer move 0 1 nan", "y position 'nan' is not a number"},
        {"frame 1 mouse down side 1 2", "mouse button 'side'"},
        {"frame 1 gamepad down Z", "unknown gamepad button 'Z'"},
        {"frame 1 gamepad 99 down A", "gamepad number 99"},
        {"frame 1 gamepad axis LeftX 1.5", "outside -1..1"},
        {"frame 1 gamepad axis TriggerLeft -0.5", "outside 0..1"},
        {"frame 1 gamepad axis Wheel 0", "unknown gamepad axis 'Wheel'"},
        {"frame 1 text", "nothing to type"},
        {"frame 1 text bad \\q", "unknown escape \\q"},
    };
    for (const auto& c : cases) {
        auto parsed = InputScript::ParseLine(c.line);
        EXPECT_EQ(parsed.kind, InputScript::LineKind::Error) << c.line;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.line << " gave: " << parsed.error;
    }
}

TEST(InputPlaybackTest, LoadErrorsNameFileAndLineAndLoadNothing) {
    InputPlayback playback;
    std::string error;
    // A good load comes first, so that the failing ones below have something they could lose.
    ASSERT_TRUE(playback.LoadFromString("frame 1 key down A\n", "ok.txt", error)) << error;
    ASSERT_EQ(playback.events().size(), 1u);

    EXPECT_FALSE(playback.LoadFromString("# moves\nframe 1 key down A\n\nframe 2 key down Lft\n", "moves.txt", error));
    // The comment and the empty line count too, so the number matches what an editor shows.
    EXPECT_EQ(error, "moves.txt:4: unknown key 'Lft'");
    EXPECT_EQ(playback.events().size(), 1u) << "a broken script replaces nothing";

    EXPECT_FALSE(playback.LoadFromString("frame 5 key down A\nframe 3 key up A\n", "order.txt", error));
    EXPECT_EQ(error, "order.txt:2: frame 3 comes after frame 5");

    EXPECT_FALSE(playback.Load("/nonexistent/dir/rec.txt", error));
    // No line number here, since no line was reached.
    EXPECT_EQ(error, "/nonexistent/dir/rec.txt: cannot be read");
}

TEST(InputPlaybackTest, LoadsAFileWithWindowsLineEnds) {
    std::string path = ::testing::TempDir() + "/twinroll_input_crlf.txt";
    {
        // Binary mode writes the line ends exactly as given, and the block closes the stream so
        // the file is complete before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "frame 1 key down A\r\nframe 2 text hi\r\n";
    }
    InputPlayback playback;
    std::string error;
    ASSERT_TRUE(playback.Load(path, error)) << error;
    ASSERT_EQ(playback.events().size(), 2u);
    // Blanks at the end of typed text are kept, so a carriage return left on the line would be
    // typed as well.
    EXPECT_EQ(playback.events()[1].event.text, "hi");
    std::remove(path.c_str());
}

}  // namespace
