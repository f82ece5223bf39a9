#pragma once
// ScriptTarget: what an input step presses — a keyboard key ("Left", "Space"), a UI element by name
// ("StartButton" in quotes) or a named control ("jump") that the game bound to one of those. Controls are
// looked up when the step runs, so a scene that rebinds a control after the script was read is followed.
//
// TargetHold presses a target for the length of one step (tap, hold, roll) and lets it go again.
#include <optional>
#include <string>

#include "engine/input/key.h"
#include "engine/script/script_line.h"
#include "engine/script/script_step.h"

namespace Engine {

struct ScriptTarget {
    enum class Kind { Key, Element, Control };
    Kind kind = Kind::Key;
    Key key = Key::Unknown;
    std::string name;  // element or control name

    static ScriptTarget OfKey(Key k) { return {Kind::Key, k, {}}; }
    static ScriptTarget OfElement(std::string n) { return {Kind::Element, Key::Unknown, std::move(n)}; }
    static ScriptTarget OfControl(std::string n) { return {Kind::Control, Key::Unknown, std::move(n)}; }

    // Reads a "quoted element", a bound control name or a key name.
    static bool Read(ScriptLine& line, ScriptTarget& out);
    // A control resolved to its key or element; false with problem set when it is no longer bound.
    bool Resolve(ScriptTarget& out, std::string& problem) const;
    // As a script writes it: Left, "StartButton", jump.
    std::string Describe() const;
};

class TargetHold {
public:
    // Presses: a key down, or a finger on the element's centre. False with problem set ("expected …, got …").
    bool Press(ScriptContext& context, const ScriptTarget& target, std::string& problem);
    // Lets go (nothing when not held).
    void Release(ScriptContext& context);
    bool held() const { return _key.has_value() || _pointer.has_value(); }

private:
    std::optional<Key> _key;
    std::optional<int> _pointer;
};

}  // namespace Engine
