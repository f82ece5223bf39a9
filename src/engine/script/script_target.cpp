/*
 * Turns one word of an input step into something that can be pressed, and keeps it pressed until
 * told otherwise. Read sorts the word into element, control or key; Press has Resolve swap a
 * control for its present binding, then sends a key down or puts a pointer where ScriptUi::AimAt
 * points. Release undoes whatever Press recorded. Mistakes in the script are reported on the line,
 * while those met during a step come back in problem.
 */
#include "engine/script/script_target.h"

#include "engine/script/script_controls.h"
#include "engine/script/script_ui.h"

namespace Engine {

namespace {

// For the names jump and fire this gives "; controls: jump, fire". With no controls it is empty,
// so the error message carries no bare label.
std::string ControlList() {
    auto names = ScriptControls::Names();
    if (names.empty()) return "";
    std::string out = "; controls: ";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

}  // namespace

bool ScriptTarget::Read(ScriptLine& line, ScriptTarget& out) {
    auto t = line.Next();
    if (!t) {
        return line.failed() ? false
                             : line.Fail("missing what to press: a key (Left, Space), a control or a \"UI element\"");
    }
    if (t->quoted) {
        if (t->text.empty()) return line.Fail("an element name cannot be empty");
        out = OfElement(t->text);
        return true;
    }
    // Controls are tried before keys, so a control that shares its name with a key wins.
    if (ScriptControls::Find(t->text)) {
        out = OfControl(t->text);
        return true;
    }
    auto key = ParseKey(t->text);
    if (!key || *key == Key::Unknown)
        return line.Fail("unknown key or control '" + ScriptLine::Excerpt(t->text) +
                         "' (keys are named like Left, Space, A, Digit1" + ControlList() +
                         "; UI elements go in double quotes)");
    out = OfKey(*key);
    return true;
}

bool ScriptTarget::Resolve(ScriptTarget& out, std::string& problem) const {
    if (kind != Kind::Control) {
        out = *this;
        return true;
    }
    const auto* binding = ScriptControls::Find(name);
    if (!binding) {
        problem = "expected the control '" + name + "' to be bound to a key or an element, got it unbound";
        return false;
    }
    // A binding that has a key uses it; the element counts only when there is no key.
    out = binding->key ? OfKey(*binding->key) : OfElement(binding->element);
    return true;
}

std::string ScriptTarget::Describe() const {
    switch (kind) {
        case Kind::Key: return std::string(KeyName(key));
        case Kind::Element: return ScriptLine::QuoteName(name);
        case Kind::Control: return name;
    }
    return "?";
}

bool TargetHold::Press(ScriptContext& context, const ScriptTarget& target, std::string& problem) {
    // Letting go first keeps an earlier key or finger from staying down once its record is
    // overwritten. It also happens when the new target then fails.
    Release(context);
    ScriptTarget resolved;
    if (!target.Resolve(resolved, problem)) return false;
    if (resolved.kind == ScriptTarget::Kind::Key) {
        context.PressKey(resolved.key);
        _key = resolved.key;
        return true;
    }
    auto aim = ScriptUi::AimAt(resolved.name, problem);
    if (!aim) return false;
    // The pointer is taken only after aiming has succeeded, so a failed press uses up no id.
    int id = context.TakePointer();
    context.PointerDown(id, aim->window);
    _pointer = id;
    return true;
}

void TargetHold::Release(ScriptContext& context) {
    if (_key) context.ReleaseKey(*_key);
    if (_pointer) context.PointerUp(*_pointer);
    _key.reset();
    _pointer.reset();
}

}  // namespace Engine
