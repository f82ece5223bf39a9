#pragma once
// FirstTimeCinematic: links a switch to what it moves off screen. Bound to the switch's event in place of
// what the switch drives, it passes the event on through `then`; the first time only, it first plays the
// level cinematic to the target with the level paused, and passes the event on once the camera is there,
// so the player sees the barrier move.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class FirstTimeCinematic : public Engine::Component {
public:
    // What the camera travels to (the barrier a plate lowers).
    Engine::Ref<Engine::GameObject> target;
    // What the switch drives (the barrier's SwitchOn).
    Engine::Event<Engine::GameObject*> then;

    void Show(Engine::GameObject* source);
    bool shown() const { return _shown; }

    std::string TypeName() const override { return "FirstTimeCinematic"; }

private:
    bool _shown = false;
};

}  // namespace GamePlay
