#pragma once
// GamePlayController: the level controller, the scene singleton the balls report to. For now it only hears
// deaths; the level flow (pause, revival, lose and win) grows here.
#include "engine/content/component_registry.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace GamePlay {

class GamePlayController : public Vantor::Utilities::SingletonMonoBehavior<GamePlayController> {
public:
    // A ball has died. Only logged for now.
    virtual void CharacterDie();

    int deathCount() const { return _deathCount; }

private:
    int _deathCount = 0;
};

}  // namespace GamePlay
