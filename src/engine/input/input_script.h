#pragma once
// Input script lines: the text form of input events, written by the recorder (--record FILE), read back by
// InputPlayback and understood by the script driver, one event a line:
//
//   # anything after a '#' at the start of a line is a comment; blank lines are ignored
//   frame 120 key down Left             key names as KeyName gives them: A..Z, Digit0..Digit9 (or 0..9),
//   frame 121 key up Left                 Left Right Up Down Space Tab Return Escape Backspace LeftShift
//   frame 122 key cancel Escape           RightShift F1..F12 Back ...; "cancel" releases without a back press
//   frame 130 pointer down 0 640 360    finger 0 touches at window x 640, y 360 (top-left origin, y down)
//   frame 131 pointer move 0 650 360
//   frame 132 pointer up 0 650 360
//   frame 133 pointer cancel 1          finger 1 is taken away without a release
//   frame 140 pointer down -1 10 20     pointer -1 is the mouse's left button
//   frame 141 mouse move 30 40          the mouse moved (dragging pointer -1 if its button is held)
//   frame 142 mouse down right 30 40    right / middle buttons (left works too: the same as pointer -1)
//   frame 143 mouse up right 30 40
//   frame 144 mouse wheel 0 -1
//   frame 150 gamepad down A            gamepad 0; "gamepad 1 down A" for a second pad
//   frame 151 gamepad up A              buttons: A B X Y Back Guide Start LeftStick RightStick
//   frame 152 gamepad cancel B            LeftShoulder RightShoulder DPadUp DPadDown DPadLeft DPadRight
//   frame 153 gamepad axis LeftX 0.75   axes: LeftX LeftY (up positive) RightX RightY TriggerLeft TriggerRight
//   frame 160 text Hello world          the rest of the line; \\ is a backslash, \n \r \t as usual
//
// Frame numbers are Time::frameCount() of the frame the event is applied in. The part after "frame N" is an
// action on its own, so a script can put its own timing in front of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_event.h"

namespace Engine {

struct TimedInputEvent {
    int64_t frame = 0;
    InputEvent event;
    bool operator==(const TimedInputEvent&) const = default;
};

namespace InputScript {

// "key down Left". Events without a text form (focus lost, pad removed) give an empty string: the releases
// they cause are written instead.
std::string FormatAction(const InputEvent& event);
// "frame 120 key down Left"
std::string FormatLine(int64_t frame, const InputEvent& event);

// Parses an action ("key down Left"). On failure, returns nullopt and sets error to what was wrong.
// Parsed events are marked simulated.
std::optional<InputEvent> ParseAction(std::string_view text, std::string& error);

enum class LineKind { Blank, Event, Error };
struct ParsedLine {
    LineKind kind = LineKind::Blank;
    TimedInputEvent event;
    std::string error;
};
// Parses one "frame N <action>" line; blank and comment lines come back as Blank.
ParsedLine ParseLine(std::string_view line);

}  // namespace InputScript

}  // namespace Engine
