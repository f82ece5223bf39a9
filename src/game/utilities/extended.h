#pragma once
// Small helpers on scene objects.
#include <functional>

namespace Engine {
class GameObject;
}

namespace Vantor::Utilities {

class Extended {
public:
    // Destroys every child of root for which condition holds (every child without a condition). Children
    // are visited from the last to the first. Nothing happens for an empty root.
    static void RemoveAllChild(Engine::GameObject* root, const std::function<bool(Engine::GameObject&)>& condition = {});
};

}  // namespace Vantor::Utilities
