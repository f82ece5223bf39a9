#pragma once
// BasicGate: a ball's exit gate with one leaf that slides up. It is its own trigger relay; its colour is the
// first of its collision tags. While its ball stands in it with that colour's key collected, the gate is open
// and the level controller knows it; both balls at their open gates at once win the level.
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "game/level_objects/part_mover.h"
#include "game/level_play/object_trigger.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Door {

class BasicGate : public ObjectTrigger {
public:
    static constexpr float MOVE_DURATION = 1.0f;

    // Configured.
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    std::shared_ptr<Engine::AudioClip> open;
    std::shared_ptr<Engine::AudioClip> close;
    std::shared_ptr<Engine::AudioClip> setKey;
    // Configured: the leaf (required), and its local height when open and when closed.
    Engine::Ref<Engine::GameObject> gate;
    float openY = 0;
    float closeY = -4;

    // The ball colour the gate serves: its first collision tag ("" when it has none).
    std::string Colour() const;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) override;
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) override;

    // Slide the leaf (onStart when the slide starts, onComplete when it ends; both optional) and tell the
    // level controller at once.
    void OpenGate(std::function<void()> onStart = {}, std::function<void()> onComplete = {});
    void CloseGate(std::function<void()> onStart = {}, std::function<void()> onComplete = {});
    void OntriggerPlaySound();

    bool isPlayKey() const { return _isPlayKey; }

    void Start() override;

private:
    bool ServesWithKey(const std::string& triggerTag) const;
    void MoveLeaf(float y, Engine::Ease ease, std::function<void()> onStart, std::function<void()> onComplete);

    bool _isPlayKey = false;
    PartMover _leaf;
};

}  // namespace GamePlay::Door
