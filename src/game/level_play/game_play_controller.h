#pragma once
// GamePlayController: the level controller, the scene singleton the balls and level objects report to. For
// now it hears deaths and the gates' reports, knows the level number and the two balls; the level flow
// (pause, revival, lose and win) grows here.
#include <cstdint>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace GamePlay {

namespace Characters {
class CharacterController;
}

class GamePlayController : public Vantor::Utilities::SingletonMonoBehavior<GamePlayController> {
public:
    // This level's number, read from the scene name when the controller is created ("Level 12" -> 12); 0 when
    // the name holds no number.
    int32_t level = 0;
    // Configured: the ball under control, and the two balls.
    Engine::Ref<Characters::CharacterController> controlCharacter;
    Engine::Ref<Characters::CharacterController> red;
    Engine::Ref<Characters::CharacterController> blue;

    void Awake() override;

    // A ball has died. Only logged for now.
    virtual void CharacterDie();

    // The ball of this tag ("Red" or "Blue") stands at its open gate / has left it. Both open at the same
    // moment win the level; for now that is only logged. Other tags change nothing.
    virtual void OpenGate(const std::string& playerTag);
    virtual void CloseGate(const std::string& playerTag);
    bool isRedGateOpen() const { return _isRedGateOpen; }
    bool isBlueGateOpen() const { return _isBlueGateOpen; }

    // The number in a level scene's name: every "Level " removed, the rest read as a whole number; 0 when it
    // is not one.
    static int32_t LevelFromSceneName(const std::string& sceneName);

    int deathCount() const { return _deathCount; }

private:
    int _deathCount = 0;
    bool _isRedGateOpen = false;
    bool _isBlueGateOpen = false;
};

}  // namespace GamePlay
