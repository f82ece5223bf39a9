/*
 * Converts input events to script lines and back. FormatLine puts the frame number in front of
 * what FormatAction writes; ParseLine takes the frame number off and gives the rest to
 * ParseAction, which picks a parser by the first word. Those parsers pull their words through a
 * Reader, whose failures land in the caller's error string. What FormatAction writes must stay
 * readable to ParseAction, so a change to the wording on one side needs the same change on the
 * other.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Engine::InputScript {

namespace {

// Exclusive limit: pads 0 to 15 are accepted when reading.
constexpr int MAX_GAMEPADS = 16;

std::string Number(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Position(Vec2 p) { return Number(p.x) + " " + Number(p.y); }

// Keeps typed text on one script line, since the reader splits at line ends. The backslash is
// escaped too, otherwise a typed backslash followed by n would come back as a line break.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

// Reverses Escape and refuses any other escape, so a slip in a handwritten script is reported
// instead of being typed into the game.
std::optional<std::string> Unescape(std::string_view text, std::string& error) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // the pair.
        if (++i == text.size()) {
            error = "text ends with a lone backslash (write \\\\ for one)";
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default:
                error = std::string("unknown escape \\") + text[i] + " in text";
                return std::nullopt;
        }
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of s.
std::string_view NextWord(std::string_view& s) {
    s = TrimLeft(s);
    size_t end = 0;
    while (end < s.size() && !IsSpace(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    // The words are views into the text behind s, so that text has to outlive them. An empty word
    // means only spaces were left.
    for (auto w = NextWord(s); !w.empty(); w = NextWord(s)) words.push_back(w);
    return words;
}

// Succeeds only when the whole word is used up: 12 parses, 12px does not, and a value too large
// for T fails through result.ec.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    return result.ec == std::errc{} && result.ptr == word.data() + word.size();
}

// Reads the words an action expects; each failure names what was wrong.
class Reader {
public:
    // Holds error by reference, so that string must outlive the Reader; only Fail writes to it.
    Reader(std::vector<std::string_view> words, std::string& error) : _words(std::move(words)), _error(error) {}

    bool Word(std::string_view what, std::string_view& out) {
        if (_next >= _words.size()) return Fail("missing " + std::string(what));
        out = _words[_next++];
        return true;
    }
    bool Int(std::string_view what, int& out) {
        std::string_view w;
        if (!Word(what, w)) return false;
        if (!ParseNumber(w, out)) return Fail(std::string(what) + " '" + std::string(w) + "' is not a whole number");
        return true;
    }
    bool Float(std::string_view what, float& out) {
        std::string_view w;
        if (!Word(what, w)) return false;
        // from_chars also accepts inf and nan, which are no use as a position or axis value and
        // are refused here.
        if (!ParseNumber(w, out) || !std::isfinite(out))
            return Fail(std::string(what) + " '" + std::string(w) + "' is not a number");
        return true;
    }
    bool Position(Vec2& out) { return Float("x position", out.x) && Float("y position", out.y); }
    bool Peek(std::string_view& out) const {
        if (_next >= _words.size()) return false;
        out = _words[_next];
        return true;
    }
    // The action parsers finish with this, so leftover words make the line an error instead of
    // being ignored.
    bool End() {
        if (_next < _words.size()) return Fail("unexpected '" + std::string(_words[_next]) + "' at the end");
        return true;
    }
    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }

private:
    std::vector<std::string_view> _words;
    size_t _next = 0;
    std::string& _error;
};

// Pad 0 is left unnumbered: pad 0 gives "gamepad down ...", pad 2 gives "gamepad 2 down ...".
// ParseGamepadAction fills the 0 in again.
std::string PadPrefix(int pad) { return pad == 0 ? "gamepad " : "gamepad " + std::to_string(pad) + " "; }

bool ParseKeyAction(Reader& r, InputEvent& ev) {
    std::string_view verb, name;
    if (!r.Word("key action (down, up or cancel)", verb)) return false;
    if (verb == "down") {
        ev.type = InputEventType::KeyDown;
    } else if (verb == "up" || verb == "cancel") {
        ev.type = InputEventType::KeyUp;
        // A cancel is the same release with the canceled flag set, which keeps a forced release
        // apart from the player letting go.
        ev.canceled = verb == "cancel";
    } else {
        return r.Fail("key action '" + std::string(verb) + "' is not down, up or cancel");
    }
    if (!r.Word("key name", name)) return false;
    auto key = ParseKey(name);
    // Key::Unknown is refused as well, so a name that parses to it cannot yield an event.
    if (!key || *key == Key::Unknown) return r.Fail("unknown key '" + std::string(name) + "'");
    ev.key = *key;
    return r.End();
}

bool ParsePointerAction(Reader& r, InputEvent& ev) {
    std::string_view verb;
    if (!r.Word("pointer action (down, move, up or cancel)", verb)) return false;
    if (verb == "down") ev.type = InputEventType::PointerDown;
    else if (verb == "move") ev.type = InputEventType::PointerMove;
    else if (verb == "up") ev.type = InputEventType::PointerUp;
    else if (verb == "cancel") ev.type = InputEventType::PointerCancel;
    else return r.Fail("pointer action '" + std::string(verb) + "' is not down, move, up or cancel");
    if (!r.Int("pointer id", ev.id)) return false;
    if (ev.id < MOUSE_POINTER_ID) return r.Fail("pointer id " + std::to_string(ev.id) + " is below -1");
    // A cancel carries no position, matching what FormatAction writes for it.
    if (ev.type != InputEventType::PointerCancel && !r.Position(ev.position)) return false;
    return r.End();
}

bool ParseMouseAction(Reader& r, InputEvent& ev) {
    std::string_view verb;
    if (!r.Word("mouse action (move, down, up or wheel)", verb)) return false;
    if (verb == "move") {
        ev.type = InputEventType::MouseMove;
        if (!r.Position(ev.position)) return false;
    } else if (verb == "wheel") {
        ev.type = InputEventType::MouseWheel;
        // The scroll amount shares the position field; Float is called directly so that errors say
        // wheel x or wheel y.
        if (!r.Float("wheel x", ev.position.x) || !r.Float("wheel y", ev.position.y)) return false;
    } else if (verb == "down" || verb == "up") {
        ev.type = verb == "down" ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
        std::string_view name;
        if (!r.Word("mouse button (left, right or middle)", name)) return false;
        auto button = ParseMouseButton(name);
        if (!button) return r.Fail("mouse button '" + std::string(name) + "' is not left, right or middle");
        ev.mouseButton = *button;
        if (!r.Position(ev.position)) return false;
    } else {
        return r.Fail("mouse action '" + std::string(verb) + "' is not move, down, up or wheel");
    }
    return r.End();
}

bool ParseGamepadAction(Reader& r, InputEvent& ev) {
    std::string_view first;
    ev.id = 0;
    // The pad number is optional, so only a leading digit is taken as one: "gamepad 2 axis ..."
    // reads 2, while "gamepad axis ..." stays on pad 0. A minus sign is not a digit, so -1 falls
    // through and is refused as an unknown action.
    if (r.Peek(first) && !first.empty() && first.front() >= '0' && first.front() <= '9') {
        if (!r.Int("gamepad number", ev.id)) return false;
        if (ev.id >= MAX_GAMEPADS)
            return r.Fail("gamepad number " + std::to_string(ev.id) + " is not below " + std::to_string(MAX_GAMEPADS));
    }
    std::string_view verb, name;
    if (!r.Word("gamepad action (down, up, cancel or axis)", verb)) return false;
    if (verb == "axis") {
        ev.type = InputEventType::GamepadAxis;
        if (!r.Word("axis name", name)) return false;
        auto axis = ParseGamepadAxis(name);
        if (!axis) return r.Fail("unknown gamepad axis '" + std::string(name) + "'");
        ev.axis = *axis;
        if (!r.Float("axis value", ev.value)) return false;
        // Triggers only range from 0 up, so -0.5 is refused for them but fine for a stick.
        bool trigger = ev.axis == GamepadAxis::TriggerLeft || ev.axis == GamepadAxis::TriggerRight;
        if (ev.value > 1 || ev.value < (trigger ? 0 : -1))
            return r.Fail("axis value " + Number(ev.value) + " is outside " + (trigger ? "0..1" : "-1..1"));
        return r.End();
    }
    if (verb == "down") {
        ev.type = InputEventType::GamepadButtonDown;
    } else if (verb == "up" || verb == "cancel") {
        ev.type = InputEventType::GamepadButtonUp;
        ev.canceled = verb == "cancel";
    } else {
        return r.Fail("gamepad action '" + std::string(verb) + "' is not down, up, cancel or axis");
    }
    if (!r.Word("gamepad button", name)) return false;
    auto button = ParseGamepadButton(name);
    if (!button) return r.Fail("unknown gamepad button '" + std::string(name) + "'");
    ev.gamepadButton = *button;
    return r.End();
}

}  // namespace

// Writes the action without its frame number. An empty result means the event has no script form,
// and callers must skip it.
std::string FormatAction(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown: return "key down " + std::string(KeyName(e.key));
        case InputEventType::KeyUp:
            return std::string(e.canceled ? "key cancel " : "key up ") + std::string(KeyName(e.key));
        case InputEventType::Text: return "text " + Escape(e.text);
        case InputEventType::PointerDown: return "pointer down " + std::to_string(e.id) + " " + Position(e.position);
        case InputEventType::PointerMove: return "pointer move " + std::to_string(e.id) + " " + Position(e.position);
        case InputEventType::PointerUp: return "pointer up " + std::to_string(e.id) + " " + Position(e.position);
        case InputEventType::PointerCancel: return "pointer cancel " + std::to_string(e.id);
        case InputEventType::MouseMove: return "mouse move " + Position(e.position);
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            // A left press at 10, 20 becomes a pointer down with MOUSE_POINTER_ID, so it reads
            // back as PointerDown, not MouseButtonDown.
            bool down = e.type == InputEventType::MouseButtonDown;
            // The left button is the mouse pointer; write it the way pointers are written.
            if (e.mouseButton == MouseButton::Left && !(e.canceled && !down)) {
                return std::string(down ? "pointer down " : "pointer up ") + std::to_string(MOUSE_POINTER_ID) +
                       " " + Position(e.position);
            }
            // Only a canceled left release gets here; it loses its position, as a pointer cancel
            // has none.
            if (e.mouseButton == MouseButton::Left) return "pointer cancel " + std::to_string(MOUSE_POINTER_ID);
            return std::string(down ? "mouse down " : "mouse up ") + std::string(MouseButtonName(e.mouseButton)) +
                   " " + Position(e.position);
        }
        case InputEventType::MouseWheel: return "mouse wheel " + Position(e.position);
        case InputEventType::GamepadButtonDown:
            return PadPrefix(e.id) + "down " + std::string(GamepadButtonName(e.gamepadButton));
        case InputEventType::GamepadButtonUp:
            return PadPrefix(e.id) + (e.canceled ? "cancel " : "up ") + std::string(GamepadButtonName(e.gamepadButton));
        case InputEventType::GamepadAxis:
            return PadPrefix(e.id) + "axis " + std::string(GamepadAxisName(e.axis)) + " " + Number(e.value);
        case InputEventType::GamepadRemoved:
        case InputEventType::FocusLost:
            return "";
    }
    // Reached only by a type value outside the enum.
    return "";
}

std::string FormatLine(int64_t frame, const InputEvent& event) {
    std::string action = FormatAction(event);
    if (action.empty()) return "";
    return "frame " + std::to_string(frame) + " " + action;
}

// Reads an action with no frame in front, so it also suits a caller with its own timing. On
// failure it returns nullopt with the reason in error; the events it returns are marked simulated.
std::optional<InputEvent> ParseAction(std::string_view text, std::string& error) {
    std::string_view rest = TrimLeft(text);
    std::string_view kind = NextWord(rest);
    InputEvent ev;
    ev.simulated = true;
    // Text is handled before the split into words, which would lose its spacing.
    if (kind == "text") {
        // Exactly one separator after the word; everything after it is the text, spaces included.
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        auto unescaped = Unescape(rest, error);
        if (!unescaped) return std::nullopt;
        if (unescaped->empty()) {
            error = "text has nothing to type";
            return std::nullopt;
        }
        ev.type = InputEventType::Text;
        ev.text = std::move(*unescaped);
        return ev;
    }
    Reader r(Words(rest), error);
    bool ok = false;
    if (kind == "key") ok = ParseKeyAction(r, ev);
    else if (kind == "pointer") ok = ParsePointerAction(r, ev);
    else if (kind == "mouse") ok = ParseMouseAction(r, ev);
    else if (kind == "gamepad") ok = ParseGamepadAction(r, ev);
    else if (kind.empty()) ok = r.Fail("missing action (key, pointer, mouse, gamepad or text)");
    else ok = r.Fail("unknown action '" + std::string(kind) + "' (expected key, pointer, mouse, gamepad or text)");
    if (!ok) return std::nullopt;
    return ev;
}

ParsedLine ParseLine(std::string_view line) {
    ParsedLine out;
    // A file saved with Windows line ends keeps a '\r' on each line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return out;

    // Failure is assumed from here on, so the early returns below need only fill in the error;
    // kind turns to Event once everything has parsed.
    out.kind = LineKind::Error;
    // Starts again from line, not trimmed, because trailing spaces belong to typed text: "frame 5
    // text hi " types the last space too.
    std::string_view rest = TrimLeft(line);
    std::string_view word = NextWord(rest);
    if (word != "frame") {
        out.error = "a line starts with 'frame N', not '" + std::string(word) + "'";
        return out;
    }
    std::string_view number = NextWord(rest);
    if (number.empty()) {
        out.error = "missing frame number after 'frame'";
        return out;
    }
    int64_t frame = 0;
    // A minus sign parses fine into int64_t, so negative frames need their own check.
    if (!ParseNumber(number, frame) || frame < 0) {
        out.error = "frame number '" + std::string(number) + "' is not a whole number 0 or above";
        return out;
    }
    auto event = ParseAction(rest, out.error);
    if (!event) return out;
    out.kind = LineKind::Event;
    out.event = {frame, std::move(*event)};
    return out;
}

}  // namespace Engine::InputScript
