#pragma once
// RotateMirror: turns a mirror by a slider. Every frame the mirror's local rotation is 90 degrees per unit
// of the mover's local horizontal position (a mover at x = 1 turns it a quarter, at -0.5 an eighth back).
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace GamePlay {

class Mirror;

class RotateMirror : public Engine::Component {
public:
    static constexpr float DEGREES_PER_UNIT = 90;

    Engine::Ref<Engine::GameObject> mover;  // configured (required): the slider's knob
    Engine::Ref<Mirror> mirror;             // configured (required): the mirror it turns

    void Update() override;
    std::string TypeName() const override { return "RotateMirror"; }
};

}  // namespace GamePlay
