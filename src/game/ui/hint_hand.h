#pragma once
// HintHand: the pointing hand the level shows over a button it wants pressed. While shown it bobs towards
// the button in real time, so it still moves when the level is paused.
#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

namespace UIController {

class HintHand : public Engine::Component {
public:
    // How far the hand travels towards the button and back, in canvas units, and how long one way takes.
    float distance = 28;
    float duration = 0.45f;

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "HintHand"; }

private:
    Engine::TweenHandle _bob;
    float _restY = 0;
};

}  // namespace UIController
