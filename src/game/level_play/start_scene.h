#pragma once
// The boot scene's component: on its first frame it asks for 300 frames per second, loads (or creates) the
// player record and goes to the menu.
#include "engine/core/component.h"

namespace GamePlay {

class StartScene : public Engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 300;
    void Start() override;
};

}  // namespace GamePlay
