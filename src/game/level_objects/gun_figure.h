#pragma once
// GunFigure: the flame gun's skeletal figure. It plays the animations of a skeleton file (content/skeleton/)
// on game time and poses the gun's parts from them: the pose's squash pushes the barrel back (recoil) and its
// mouth opening sets how far the flame reaches; the flame's hit area is on only while the flame is out.
#include <memory>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/skeleton/animation_state.h"

namespace GamePlay {

class GunFigure : public Engine::Component {
public:
    std::string skeletonDataFile = "skeleton/fire_gun.json";
    Engine::Ref<Engine::GameObject> barrel;    // pushed back along its local x by the recoil
    Engine::Ref<Engine::GameObject> flame;     // scaled along its local x by the flame's reach
    Engine::Ref<Engine::GameObject> hitArea;   // the flame's trigger, on while the flame is out
    float recoil = 0.4f;                       // barrel travel, world units, at a full squash
    float flameOnAt = 0.3f;                    // the reach above which the flame burns

    Engine::AnimationState& AnimationState();
    // The flame's reach this frame, 0 (out) to 1.
    float reach() const { return _reach; }

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "GunFigure"; }

private:
    void Pose();

    std::shared_ptr<Engine::AnimationState> _state;
    Engine::Vec3 _barrelRest;
    float _reach = 0;
};

}  // namespace GamePlay
