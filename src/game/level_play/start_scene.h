#pragma once
// The boot scene's component: on its first frame it asks for 300 frames per second, loads (or creates) the
// player record and goes to the menu. It is a start-up step: when that fails the run ends as failed rather
// than staying on the boot scene.
#include "engine/core/component.h"
#include "engine/core/lifecycle.h"

namespace GamePlay {

class StartScene : public Engine::Component, public Engine::StartupStep {
public:
    static constexpr int TARGET_FRAME_RATE = 300;
    void Start() override;
};

}  // namespace GamePlay
