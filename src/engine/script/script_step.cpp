/*
 * Keeps a record of the keys and pointers a script has pressed while queuing the simulated events
 * for them. TakePointer reserves an id, PointerDown stores where it landed, and PointerUp lifts it
 * at that spot and gives the id back. ReleaseAll uses the same records to post an up for whatever
 * is left.
 */
#include "engine/script/script_step.h"

#include "engine/input/input.h"

namespace Engine {

namespace {
// Frame time is a sum of float steps: "at 2.5s" must not miss the frame that reaches 2.5 by a rounding.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

bool ScriptContext::Elapsed(const Mark& since, const ScriptDuration& duration) const {
    if (duration.inFrames) return _frame - since.frame >= duration.frames;
    // A mark at 0 with 2.5 seconds passes at 2.4999995, since adding 1e-6 gives 2.5000005.
    return _time - since.time + TIME_EPSILON >= duration.seconds;
}

void ScriptContext::Post(InputEvent event) {
    event.simulated = true;
    Input::Post(event);
}

void ScriptContext::PressKey(Key key) {
    Post({.type = InputEventType::KeyDown, .key = key});
    _heldKeys.insert(key);
}

void ScriptContext::ReleaseKey(Key key) {
    Post({.type = InputEventType::KeyUp, .key = key});
    _heldKeys.erase(key);
}

int ScriptContext::TakePointer() {
    for (int id = 0;; ++id) {
        if (_takenPointers.count(id)) continue;
        const Pointer* real = Input::GetPointer(id);
        if (real && real->isActive()) continue;
        _takenPointers.insert(id);
        return id;
    }
}

void ScriptContext::FreePointer(int id) { _takenPointers.erase(id); }

void ScriptContext::PointerDown(int id, Vec2 window) {
    Post({.type = InputEventType::PointerDown, .id = id, .position = window});
    _pointersDown[id] = window;
}

void ScriptContext::PointerUp(int id) {
    auto it = _pointersDown.find(id);
    if (it != _pointersDown.end()) {
        Post({.type = InputEventType::PointerUp, .id = id, .position = it->second});
        _pointersDown.erase(it);
    }
    FreePointer(id);
}

void ScriptContext::ReleaseAll() {
    // Both loops walk copies, because ReleaseKey and PointerUp erase from the originals and would
    // invalidate the iterator in use.
    for (Key key : std::set<Key>(_heldKeys)) ReleaseKey(key);
    for (const auto& [id, window] : std::map<int, Vec2>(_pointersDown)) PointerUp(id);
    _heldPointers.clear();
    _takenPointers.clear();
}

}  // namespace Engine
