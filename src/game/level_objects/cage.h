#pragma once
// Cage: the exit of a rescue level. It holds both balls' figures in the skin to be rescued; each ball that
// comes in with its key puts the key in the lock, and when both are in at the same time the door slides up
// and the level controller, told of both exits, declares the level won. The skin itself is granted after the
// win, for the level's number, so the cage must be configured with that level's rescue skin.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level_objects/part_mover.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Item {

class Cage : public Engine::Component {
public:
    static constexpr float KEY_FLY_DURATION = 0.75f;
    static constexpr float KEY_START_SCALE = 2.0f;
    static constexpr float DOOR_DURATION = 1.0f;

    // Configured.
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    std::shared_ptr<Engine::AudioClip> open;
    std::shared_ptr<Engine::AudioClip> setKey;
    // The door (required), slid up to openY to open.
    Engine::Ref<Engine::GameObject> gate;
    float openY = 2;
    // The keys shown in the lock, hidden until brought; each rests at local (0, 0) under its own holder.
    Engine::Ref<Engine::GameObject> redKeyObj;
    Engine::Ref<Engine::GameObject> blueKeyObj;
    Engine::Ref<Engine::SkeletonAnimation> skeletonRed;
    Engine::Ref<Engine::SkeletonAnimation> skeletonBlue;
    std::string trySkinName;

    void TriggerObject(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);
    // "Red" / "Blue": plays setKey the first time that colour's key goes into this cage's lock.
    void PlayKeySound(const std::string& characterTag);
    // Slides the door up (onStart when the slide starts, onComplete when it ends; both optional). The door
    // never closes again.
    void OpenGate(std::function<void()> onStart = {}, std::function<void()> onComplete = {});
    // Dresses the caged figures in trySkinName.
    void OnValueChange();
    // The base names of the figure's skins, one per skin, without the first "default": the choices for
    // trySkinName.
    std::vector<std::string> GetAllSkinName() const;

    bool isRedOpen() const { return _isRedOpen; }
    bool isBlueOpen() const { return _isBlueOpen; }

    void Start() override;

private:
    // Puts the colour's key in the lock if that key has been found; returns the flight to start, if any.
    std::function<void()> BringKey(const std::string& tag, Engine::GameObject* keyObj, bool& isOpen);

    bool _isPlayRedKey = false;
    bool _isPlayBlueKey = false;
    bool _isRedOpen = false;
    bool _isBlueOpen = false;
    PartMover _door;
};

}  // namespace GamePlay::Item
