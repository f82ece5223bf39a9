#pragma once
// SpinItem: one segment of the lucky wheel. It shows its prize: a skin on a small red and blue ball, or a
// coin or heart icon with "+value"; its slice of the wheel comes with it.
#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "game/player_data/lucky_spin_data.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace UIController {

class SkeletonGraphicController;
class SpinWedge;

class SpinItem : public Engine::UIBehaviour {
public:
    Engine::Ref<Engine::GameObject> skinObj;   // the skin display
    Engine::Ref<Engine::GameObject> otherObj;  // the coin and heart display
    Engine::Ref<Engine::GameObject> coinObj;
    Engine::Ref<Engine::GameObject> heartObj;
    Engine::Ref<Engine::Text> valueText;
    Engine::Ref<SkeletonGraphicController> red;
    Engine::Ref<SkeletonGraphicController> blue;
    // The segment's slice; may be absent.
    Engine::Ref<SpinWedge> wedge;

    void Init(const Scriptable::SpinItemData& data);
    // The slice's colours, from the centre out to the rim.
    void SetColors(Engine::Color inner, Engine::Color rim);

    const Scriptable::SpinItemData& data() const { return _spinItemData; }

    std::string TypeName() const override { return "SpinItem"; }

private:
    Scriptable::SpinItemData _spinItemData;
};

}  // namespace UIController
