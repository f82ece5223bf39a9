#pragma once
// Bridge: a plank hung on a hinge that swings under 2D physics between two limits, and clunks once each time
// it comes to rest against one of them (again only after it has swung at least a degree away). The plank's
// body, mass and hinge anchor come with the level content.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class HingeJoint2D;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Bridge : public Engine::Component {
public:
    // Within this many degrees of a limit, the plank counts as resting against it.
    static constexpr float REST_MARGIN = 1.0f;

    // Configured: the swing limits (degrees, as the hinge measures its angle), the hinge (required), the sound
    // player whose own clip is the clunk.
    float minAngle = -30;
    float maxAngle = 0;
    Engine::Ref<Engine::HingeJoint2D> joint2D;
    Engine::Ref<Sound::SimpleAudio> audio;

    // Sets the hinge's limits to minAngle and maxAngle; run on the first frame and whenever a limit changes.
    void OnValueChange();

    bool hasClunked() const { return _playSound; }

    void Start() override;
    void Update() override;

private:
    bool _playSound = false;
};

}  // namespace GamePlay
