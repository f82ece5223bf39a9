#pragma once
// ToggleHelper: cross-fades the "on" and "off" artwork of a toggle (the sound switches) whenever it changes,
// in real time so it also works in a paused level.
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class Graphic;
class Toggle;
}  // namespace Engine

namespace UIController {

class ToggleHelper : public Engine::UIBehaviour {
public:
    static constexpr float DURATION = 0.1f;

    Engine::Ref<Engine::Graphic> onGroup;
    Engine::Ref<Engine::Graphic> offGroup;
    Engine::Ref<Engine::Toggle> toggle;

    // Subscribes to the toggle and shows its current state.
    void Awake() override;
    void Change(bool isOn);

    std::string TypeName() const override { return "ToggleHelper"; }
};

}  // namespace UIController
