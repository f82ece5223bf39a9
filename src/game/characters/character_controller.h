#pragma once
// CharacterController: the ball's facade. The level controller drives the controlled ball through it, and
// every level object that touches a ball finds this component on the object that entered its trigger and
// acts through it: movement, hits, water, magnet, selection, animations and revival.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace GamePlay {
class CheckPoint;
}

namespace GamePlay::Characters {

class CharacterAnimation;
class CharacterMovement;
class CharacterMagnetic;
class CharacterSelected;
class CharacterHealthPoint;

class CharacterController : public Engine::Component {
public:
    // Whether coin-magnet time is running. The HUD's magnet counter installs its answer here; until one
    // does, no magnet time runs.
    static inline std::function<bool()> isMagnetTimeRunning;
    static bool IsMagnetTimeRunning() { return isMagnetTimeRunning && isMagnetTimeRunning(); }

    // Configured on the ball template; public so level objects may reach a part directly.
    Engine::Ref<CharacterAnimation> animation;
    Engine::Ref<CharacterMovement> movement;
    Engine::Ref<CharacterMagnetic> magnetic;
    Engine::Ref<CharacterSelected> selected;
    Engine::Ref<CharacterHealthPoint> healthPoint;

    void Awake() override;
    void Start() override;

    void Jump();
    // true: roll left; false: stop rolling left unless the ball is rolling right.
    void MoveLeft(bool isMove);
    void MoveRight(bool isMove);
    void CancelAllMove();
    // Ignored while the ball is dead.
    void AddForce(Engine::Vec2 force);
    void SetVelocity(Engine::Vec2 velo);
    // A moving surface the ball rides (its parent) hands over its velocity every frame; see CharacterMovement.
    void SetCarrierVelocity(Engine::GameObject* carrier, Engine::Vec2 velocity);
    // The velocity the movement computed last frame (not the live body velocity).
    Engine::Vec2 GetVelocity() const;
    bool IsJumping() const;
    void SetOnWater(bool value);
    bool CollisionWithGround() const;
    void ActiveMagnetic(bool isActive);
    void OnCharacterSelected(bool select);
    void PlayIdle();
    void PlayCallAnim();
    void PlayWinAnim();
    void PlayDie(std::function<void()> complete);
    void Revive(std::function<void()> onComplete);
    // Pushes the ball (unless it is dead) and hits it for `damage`, naming where it comes back.
    void Damage(CheckPoint* checkPoint, Engine::Vec2 force, int32_t damage);
    // Hides or shows the icon, the marker and the magnet area (the area only comes back while magnet
    // time runs).
    void HideBall(bool isHide);
    void TrySkin(const std::string& skinName);

    bool IsDie() const;
};

}  // namespace GamePlay::Characters
