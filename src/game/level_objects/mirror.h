#pragma once
// Mirror: a flat mirror that a light beam bounces off; its up axis is the mirror's normal, and both faces
// reflect. It needs a collider on a layer the beam hits.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace GamePlay {

class Mirror : public Engine::Component {
public:
    // inputDirection reflected about the mirror's normal: v - 2 (v . n) n.
    Engine::Vec2 Reflex(Engine::Vec2 inputDirection) const;

    std::string TypeName() const override { return "Mirror"; }
};

}  // namespace GamePlay
