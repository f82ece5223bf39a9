#pragma once
// FirstTimeCinematic: links a switch to what it moves off screen. Bound to the switch's event in content,
// Show plays the level cinematic to the target the first time only, with the level paused meanwhile.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class FirstTimeCinematic : public Engine::Component {
public:
    // What the camera travels to (the barrier a plate lowers).
    Engine::Ref<Engine::GameObject> target;

    void Show();
    bool shown() const { return _shown; }

    std::string TypeName() const override { return "FirstTimeCinematic"; }

private:
    bool _shown = false;
};

}  // namespace GamePlay
