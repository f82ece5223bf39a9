#pragma once
// Spinner: turns its object steadily, on game time (so it stops with the level's pause) — a saw blade's
// spin, a fan's rotor.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"

namespace GamePlay {

class Spinner : public Engine::Component {
public:
    // Counter-clockwise degrees per second; negative turns clockwise.
    float degreesPerSecond = -360;
    bool ignoreTimeScale = false;

    void Update() override;
};

}  // namespace GamePlay
