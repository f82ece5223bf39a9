#pragma once
// Heart: extra lives lying in the level — one for free, or several for watching a rewarded ad. Either way the
// heart is gone once touched.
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

class Heart : public Engine::Component {
public:
    static constexpr int64_t FREE_LIVES = 1;

    // Configured: the heart costs a rewarded ad (and gives REWARDED_FREE_LIFE lives instead of one).
    bool adItem = true;
    // Configured: the pick-up sound (the player's own clip); keep it off the heart's object, which is hidden.
    Engine::Ref<Sound::SimpleAudio> audio;

    void TriggerObject(const std::string& triggerTag, Engine::GameObject* triggerObject);
};

}  // namespace GamePlay::Item
