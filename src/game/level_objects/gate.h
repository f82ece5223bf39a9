#pragma once
// Gate: a ball's exit gate with two leaves that slide apart. Its colour is its collisionTag. While its ball
// stands in it with that colour's key collected, the gate is open and the level controller knows it; both
// balls at their open gates at once win the level. Driven by a trigger relay bound to TriggerEnter/Exit.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level_objects/part_mover.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Door {

class Gate : public Engine::Component {
public:
    // Configured (required): the ball colour the gate serves, "Red" or "Blue".
    std::string collisionTag;
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    std::shared_ptr<Engine::AudioClip> open;
    std::shared_ptr<Engine::AudioClip> close;
    std::shared_ptr<Engine::AudioClip> setKey;
    // Configured: the two leaves (required), and the right leaf's local horizontal position when open and when closed
    // (the left leaf takes the negated values).
    Engine::Ref<Engine::GameObject> gateLeft;
    Engine::Ref<Engine::GameObject> gateRight;
    float openX = 1;
    float closeX = 0.3f;
    float actionDuration = 0.8f;

    // The choice of tags offered for collisionTag.
    static std::vector<std::string> GetAllTriggerTag();

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);

    // Slide both leaves (onStart when they start, onComplete when the right leaf's slide ends; both optional)
    // and tell the level controller at once.
    void OpenGate(std::function<void()> onStart = {}, std::function<void()> onComplete = {});
    void CloseGate(std::function<void()> onStart = {}, std::function<void()> onComplete = {});
    void OntriggerPlaySound();

    bool isPlayKey() const { return _isPlayKey; }

private:
    bool ServesWithKey(const std::string& triggerTag) const;
    void MoveLeaves(float rightX, std::function<void()> onStart, std::function<void()> onComplete);

    bool _isPlayKey = false;
    PartMover _left;
    PartMover _right;
};

}  // namespace GamePlay::Door
