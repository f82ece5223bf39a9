/*
 * Switches a laser on and off and turns its turret back and forth. Start sets the first angle and
 * then calls ActiveGun, which hands the beam its range and tags and starts the sweep. Move and
 * ReserveMove each run one leg through Sweep and name the other as its successor, so the motion
 * repeats until ActiveGun(false) or OnDestroy kills it.
 */
#include "game/level_objects/laser_gun.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

void LaserGun::UpdateDirection() {
    Laser* beam = laser.Get();
    Engine::GameObject* turret = gun.Get();
    if (beam && turret) beam->SetDirection(turret->transform().up());
}

void LaserGun::OnAngleChange() {
    if (Engine::GameObject* turret = gun.Get()) turret->transform().SetRotation(startAngle);
    UpdateDirection();
}

void LaserGun::Start() {
    OnAngleChange();
    ActiveGun(active);
}

void LaserGun::Update() {
    // While off the aim is left alone; ActiveGun(true) renews it.
    if (_on) UpdateDirection();
}

void LaserGun::OnDestroy() { _sweep.Kill(); }

void LaserGun::ActiveGun(bool isActive) {
    _on = isActive;
    Laser* beam = laser.Get();
    if (!isActive) {
        if (beam) beam->gameObject().SetActive(false);
        _sweep.Kill();  // stops where it is
        if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
        return;
    }
    if (beam) {
        beam->gameObject().SetActive(true);
        beam->Init(maxRange, collisionTags);
        UpdateDirection();
    }
    // A second call while sweeping does not restart it. After a stop the sweep begins with Move,
    // towards endAngle, whichever leg was cut short.
    if (autoMoving && !_sweep.IsActive()) Move();
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(true);
}

// With startAngle 0 and endAngle 90 the legs aim for 180 and 90 degrees in turn.
void LaserGun::Move() { Sweep(endAngle + 90, &LaserGun::ReserveMove); }

void LaserGun::ReserveMove() { Sweep(startAngle + 90, &LaserGun::Move); }

void LaserGun::Sweep(float angle, void (LaserGun::*next)()) {
    Engine::GameObject* turret = gun.Get();
    if (!turret) return;
    Engine::Transform* t = &turret->transform();
    Engine::Ref<LaserGun> self = SelfRef<LaserGun>();
    // The delay comes before every leg: with the defaults of 1 s wait and 1 s turn, there and back
    // takes 4 s.
    _sweep = Engine::Tween::Rotate([t] { return t->rotation(); }, [t](float a) { t->SetRotation(a); }, angle, rotateTime)
                 .SetEase(Engine::Ease::Linear)
                 .SetDelay(delayTime)
                 .SetTarget(t, turret->Lifetime())
                 .OnUpdate([self] {
                     if (LaserGun* g = self.Get()) g->UpdateDirection();
                 })
                 .OnComplete([self, next] {
                     // Starting the next leg replaces the handle in _sweep, so OnDestroy kills
                     // whichever leg is current.
                     if (LaserGun* g = self.Get()) (g->*next)();
                 });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::LaserGun, "LaserGun") {
    using GamePlay::LaserGun;
    r.Field("collisionTags", &LaserGun::collisionTags, {.choices = GamePlay::TagManager::GetAllTagHandle()})
        .Field("laser", &LaserGun::laser, {.required = true})
        .Field("gun", &LaserGun::gun, {.required = true})
        .Field("autoMoving", &LaserGun::autoMoving)
        .Field("startAngle", &LaserGun::startAngle)
        .Field("endAngle", &LaserGun::endAngle)
        .Field("rotateTime", &LaserGun::rotateTime, {.min = 0.01})
        .Field("delayTime", &LaserGun::delayTime, {.min = 0})
        .Field("maxRange", &LaserGun::maxRange, {.min = 0})
        .Field("active", &LaserGun::active)
        .Field("audio", &LaserGun::audio)
        .Method("ActiveGun", &LaserGun::ActiveGun)
        .Method("TurnOn", &LaserGun::TurnOn)
        .Method("TurnOff", &LaserGun::TurnOff);
}
