#pragma once
// CharacterMovement: rolls and jumps one ball. Control is not done with forces: every frame the ball's
// horizontal velocity is rewritten from the held direction (linear acceleration, braking and a cap) and its
// vertical velocity from the ball's own two-rate gravity and speed window; physics then moves the body and
// resolves collisions. Around that it probes for ground, counts contacts with ground objects, plays the jump
// and landing feedback, spins the icon while a direction is held and puffs dust when a run gets going.
// A ball carried by a moving surface (its parent while it rides) rolls, brakes and falls relative to it:
// the carrier's velocity, which the surface hands over every frame, is added on top of the ball's own.
#include <memory>

#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "game/characters/move_direction.h"

namespace Engine {
class CircleCollider2D;
class GameObject;
class Rigidbody2D;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Characters {

class CharacterController;

class CharacterMovement : public Engine::Component {
public:
    // Below this remembered fall speed a landing is soft: no effect, no sound.
    static constexpr float HARD_LANDING_SPEED = -5.0f;
    // Speed at which a run counts as under way (one dust puff per run).
    static constexpr float DUST_SPEED = 3.0f;
    static constexpr float ROLL_TURN_SECONDS = 0.5f;
    static constexpr float GROUND_PROBE_DISTANCE = 0.1f;
    static constexpr float GROUND_PROBE_INSET = 0.1f;
    static constexpr int GROUND_LAYER = 6;
    static constexpr Engine::Vec3 LANDED_EFFECT_OFFSET{0, -0.65f, 0};
    static constexpr Engine::Vec3 MOVE_RIGHT_EFFECT_OFFSET{-0.5f, -0.65f, 0};
    static constexpr Engine::Vec3 MOVE_LEFT_EFFECT_OFFSET{0.5f, -0.65f, 0};

    // Configured: the ball's body (this object's when not set) and its circle collider (found on the body's
    // object when not set).
    Engine::Ref<Engine::Rigidbody2D> body;
    Engine::Ref<Engine::CircleCollider2D> circleCollider;
    // Configured: the ball's visible drawing; spun while rolling, hidden with the ball.
    Engine::Ref<Engine::GameObject> icon;
    MoveDirection moveDirection = MoveDirection::None;
    Engine::LayerMask groundAndPlatformLayers;
    float moveMaxSpeed = 10;  // replaced by Config.BALL_MAX_MOVE_SPEED in Init
    float moveSpeedIncrease = 30;
    float moveSpeedDecrease = 30;
    float jumpSpeed = 22;
    float jumpSpeedUp = 35;
    float jumpSpeedDown = 40;
    // x: lowest allowed vertical velocity, y: highest.
    Engine::Vec2 jumpSpeedRange{-20, 16};
    Engine::Prefab landedEffect;
    Engine::Prefab moveLeftEffect;
    Engine::Prefab moveRightEffect;
    Engine::Ref<Sound::SimpleAudio> simpleAudio;
    std::shared_ptr<Engine::AudioClip> jumpSound;
    std::shared_ptr<Engine::AudioClip> landedSound;

    void Init(CharacterController* controller);

    void MoveLeft() { moveDirection = MoveDirection::Left; }
    void MoveRight() { moveDirection = MoveDirection::Right; }
    void EndMoveLeft() {
        if (moveDirection != MoveDirection::Right) moveDirection = MoveDirection::None;
    }
    void EndMoveRight() {
        if (moveDirection != MoveDirection::Left) moveDirection = MoveDirection::None;
    }
    // Starts the jump sequence; returns at once. Does nothing in the air unless the ball is in water.
    void Jump();
    bool IsJumping() const { return !_isGrounded && !_isWater; }
    // Runs the ground probe now.
    bool CheckIsGrounded() const;
    // An immediate change of velocity (not a physical force).
    void AddForce(Engine::Vec2 force);
    void SetVelocity(Engine::Vec2 velo);
    // The velocity as computed by the last frame, relative to the carrier the ball rides (if any).
    Engine::Vec2 GetVelocity() const { return _velocity; }
    // The carrier (the ball's parent while it rides) moves at velocity. A change of the same carrier's
    // velocity is applied to the body at once; boarding and leaving leave the body's velocity alone. The
    // carrier is dropped as soon as the ball is no longer its child.
    void SetCarrierVelocity(Engine::GameObject* carrier, Engine::Vec2 velocity);
    Engine::Vec2 carrierVelocity() const { return _carrierVelocity; }
    void SetOnWater(bool value) { _isWater = value; }
    bool IsOnWater() const { return _isWater; }
    bool IsGrounded() const { return _isGrounded; }
    bool IsCollisionWithGround() const { return _countGroundCollision > 0; }
    int groundCollisionCount() const { return _countGroundCollision; }
    // The icon is shown exactly when isHide is false.
    void HideBall(bool isHide);
    // Hard-landing feedback: an effect under the ball and the landing sound.
    void EffectJump();
    void RollEffect();
    void MoveEffect(MoveDirection direction);

    CharacterController* controller() const;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(Engine::Collision2D& collision) override;
    void OnCollisionExit2D(Engine::Collision2D& collision) override;
    void OnDestroy() override;

private:
    Engine::Rigidbody2D* Body() const;
    Engine::CircleCollider2D* Collider() const;
    void UpdateJumpState();
    void DropCarrierIfLeft();
    void ComputeVelocity(float dt);
    void StartSpin(float degreesPerTurn);
    void StopSpin();
    void Spawn(const Engine::Prefab& effect, Engine::Vec3 offset);
    Engine::Task JumpSequence();

    Engine::Vec2 _velocity;
    bool _isGrounded = false;
    bool _isWater = false;
    MoveDirection _moveEffect = MoveDirection::None;
    Engine::Ref<CharacterController> _controller;
    MoveDirection _roll = MoveDirection::None;
    int32_t _countGroundCollision = 0;
    Engine::Ref<Engine::GameObject> _carrier;
    Engine::Vec2 _carrierVelocity;
};

}  // namespace GamePlay::Characters
