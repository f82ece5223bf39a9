#pragma once
// Water: marks a ball as swimming while it is inside (it may then always jump) and is deadly only to the
// ball tags it names.
#include <string>
#include <vector>

#include "game/level_objects/damage_object.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Water : public DamageObject {
public:
    // Configured: tags this water kills; empty is harmless to every ball.
    std::vector<std::string> dieTag;
    // Configured: plays its own clip, the splash.
    Engine::Ref<Sound::SimpleAudio> simpleAudio;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);

    static std::vector<std::string> GetAllTriggerTag();

    void Start() override;
};

}  // namespace GamePlay
