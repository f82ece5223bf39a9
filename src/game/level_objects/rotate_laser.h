#pragma once
// RotateLaser: a hub that keeps one or more lasers spinning for the whole level, in game time.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level_objects/laser.h"

namespace GamePlay {

class RotateLaser : public Engine::Component {
public:
    std::vector<std::string> collisionTags;    // handed to every laser
    Engine::Ref<Engine::GameObject> container;  // the hub that spins, parent of the beams' start points
    bool clockWise = false;
    float speed = 6;                            // seconds per full turn
    std::vector<Engine::Ref<Laser>> lasers;
    float maxRange = 5;

    void OnvalueChange();

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "RotateLaser"; }
};

}  // namespace GamePlay
