#pragma once
// AutoDeactivate: makes an effect object switch itself off once its effect has played, so whoever switched
// it on can wait for that (a checkpoint's spawn effect) and can switch it on again later (a ball's death
// effect). Each time the object is switched on, the particle emitters under it start again.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"

namespace GamePlay {

class AutoDeactivate : public Engine::Component {
public:
    // Configured: seconds of game time the effect lasts; 0 or less waits until every particle under the
    // object has faded.
    float duration = 0;

    void OnEnable() override;
    void Update() override;

    float elapsed() const { return _elapsed; }

private:
    bool EffectsAlive() const;
    float _elapsed = 0;
};

}  // namespace GamePlay
