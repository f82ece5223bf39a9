#pragma once
// ScriptUi: how scripts find what they name. An object is named by its name ("StartButton") or by the end
// of its path ("WinPopup/NextButton": its parent is WinPopup), and counts when it is active in the active
// scene or among the persistent objects. A UI element must also be on a canvas that is drawn; a finger aimed
// at it touches the centre of its rectangle, and only when that point would reach it (the element, one of
// its children, or the control it belongs to, is top-most there), so a popup backdrop over a button makes a
// tap on the button fail instead of silently landing on the backdrop.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class GameObject;
class RectTransform;

namespace ScriptUi {

bool Matches(const GameObject& object, std::string_view nameOrPath);
// Every object with that name or path, active ones only unless includeInactive.
std::vector<GameObject*> Find(std::string_view nameOrPath, bool includeInactive = false);
// Active elements on drawn canvases with that name or path, the top-most canvas first.
std::vector<RectTransform*> FindElements(std::string_view nameOrPath);
// Window coordinates of an output pixel (the inverse of Graphics::WindowToScreen).
Vec2 ScreenToWindow(Vec2 screen);

struct Aim {
    GameObject* element = nullptr;
    Vec2 screen;  // output pixels
    Vec2 window;  // what a pointer event carries
};
// Where a finger would touch the element. On failure, problem reads "expected …, got …".
std::optional<Aim> AimAt(std::string_view nameOrPath, std::string& problem);

}  // namespace ScriptUi
}  // namespace Engine
