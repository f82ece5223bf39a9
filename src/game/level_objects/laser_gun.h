#pragma once
// LaserGun: a turret carrying one laser. It may sweep the beam back and forth between two angles, and a
// switch can turn it off and on (bound to ActiveGun in the level content); its hum loops while it is on.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/laser.h"

namespace GamePlay {

class LaserGun : public Engine::Component {
public:
    std::vector<std::string> collisionTags;  // handed to the laser: the balls it kills
    Engine::Ref<Laser> laser;
    Engine::Ref<Engine::GameObject> gun;     // the turret; its up axis aims the beam
    bool autoMoving = false;
    float startAngle = 0;                    // degrees; the sweep runs between these plus 90
    float endAngle = 0;
    float rotateTime = 1;
    float delayTime = 1;
    float maxRange = 10000;
    bool active = true;
    Engine::Ref<Sound::SimpleAudio> audio;

    void UpdateDirection();
    void OnAngleChange();
    void Move();
    void ReserveMove();
    void ActiveGun(bool isActive);
    // ActiveGun(true) and ActiveGun(false), for a switch's events, which carry no on/off value.
    void TurnOn() { ActiveGun(true); }
    void TurnOff() { ActiveGun(false); }
    bool isOn() const { return _on; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LaserGun"; }

private:
    void Sweep(float angle, void (LaserGun::*next)());

    Engine::TweenHandle _sweep;
    bool _on = false;
};

}  // namespace GamePlay
