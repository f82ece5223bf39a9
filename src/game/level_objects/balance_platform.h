#pragma once
// BalancePlatform: marks a see-saw plank. It has no behaviour of its own: the plank tips under the balls
// through the physics set up in the level (a dynamic body on a hinge).
#include "engine/content/component_registry.h"
#include "engine/core/component.h"

namespace GamePlay {

class BalancePlatform : public Engine::Component {
public:
    std::string TypeName() const override { return "BalancePlatform"; }
};

}  // namespace GamePlay
