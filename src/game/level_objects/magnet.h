#pragma once
// Magnet: coin-magnet time lying in the level — a short spell for free, or a longer one for watching a
// rewarded ad. A free magnet is gone once touched; an ad magnet only once the ad has been watched.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Item {

class Magnet : public Engine::Component {
public:
    // Configured: the magnet costs a rewarded ad (and gives REWARDED_MAGNET_DURATION seconds instead of
    // FREE_MAGNET_DURATION).
    bool adsItem = false;
    // Configured: the pick-up sound (the player's own clip); keep it off the magnet's object, which is hidden.
    Engine::Ref<Sound::SimpleAudio> audio;

    void TriggerObject(const std::string& triggerTag, Engine::GameObject* triggerObject);
};

}  // namespace GamePlay::Item
