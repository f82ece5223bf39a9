#pragma once
// DoorKey: a gate key lying in the level. Whichever ball touches it collects it for the key's own colour:
// the key's icon flies to the HUD, the key sparkles away and is gone half a second later.
#include <string>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Door {

class DoorKey : public Engine::Component {
public:
    static constexpr float VANISH_DELAY = 0.5f;

    // Configured: the key's colour, "Red" or "Blue".
    std::string collisionTag;
    // Configured: the pick-up sound, the key's visible body and the pick-up effect (hidden until used; both
    // required).
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    Engine::Ref<Engine::GameObject> keyUi;
    Engine::Ref<Engine::GameObject> effect;

    // Starts OnTrigger and returns. The tag is not looked at: the key counts for its own colour.
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    Engine::Task OnTrigger();
};

}  // namespace GamePlay::Door
