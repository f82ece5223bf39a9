#pragma once
// FireGun: a flame gun that fires on a fixed rhythm in game time — a rest, then its firing animation, again
// and again. Whatever its flame's relay lets through is hit as by any hazard, pushed along the flame.
#include <string>

#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/damage_object.h"
#include "game/level_objects/gun_figure.h"

namespace GamePlay {

class FireGun : public DamageObject {
public:
    float delayStart = 0;             // seconds before the first shot
    float delay = 1;                  // rest before every shot
    Engine::Ref<GunFigure> animation; // the gun's skeletal figure
    std::string anim = "fire";        // its firing animation
    Engine::Ref<Sound::SimpleAudio> audio;  // its own clip plays with every shot
    int shots() const { return _shots; }

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FireGun"; }

private:
    void Rest(float seconds);
    void Fire();

    Engine::TweenHandle _wait;
    int _shots = 0;
};

}  // namespace GamePlay
