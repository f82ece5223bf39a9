#pragma once
// ScriptControls: names for the game's controls that scripts press ("tap jump", "hold right for 1s",
// "roll to x 12"), each bound to a keyboard key or to a UI element by name. The game binds its controls
// once; a scene may rebind one to its on-screen button while it is loaded. Control names are matched
// exactly (lower case by convention), before key names, so "left" can mean the level's left button while
// "Left" stays the arrow key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace Engine {

class ScriptControls {
public:
    struct Binding {
        std::optional<Key> key;
        std::string element;  // used when key is empty
        // "key Left", "\"JumpButton\""
        std::string Describe() const;
    };

    static void Bind(const std::string& control, Key key);
    static void BindElement(const std::string& control, const std::string& elementName);
    static void Unbind(const std::string& control);
    static void Clear();
    // nullptr when no such control is bound.
    static const Binding* Find(std::string_view control);
    // Every bound control, sorted.
    static std::vector<std::string> Names();
};

}  // namespace Engine
