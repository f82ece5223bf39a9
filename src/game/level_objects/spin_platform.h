#pragma once
// SpinPlatform: a wheel of platforms. The hub's rim children (usually seats with a level-holding Platform)
// are put on a circle of radius range in the directions the designer gave them, and the hub turns for
// ever, half a turn every `speed` seconds of game time.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace GamePlay {

class SpinPlatform : public Engine::Component {
public:
    float range = 3;        // the wheel's radius
    bool clockWise = true;
    float speed = 4;        // seconds per half turn
    std::vector<Engine::Ref<Engine::GameObject>> points;  // the hub's children on the rim

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SpinPlatform"; }

private:
    Engine::TweenHandle _turn;
};

}  // namespace GamePlay
