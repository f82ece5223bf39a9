/*
 * Moves the ball by rewriting its body's velocity every frame from the wanted direction, its own
 * gravity and the speed of whatever carries it. Calls from outside set moveDirection or change the
 * body directly, and the next Update picks that up, applies the limits and writes the result back.
 * _velocity holds the ball's own speed without the carrier's share; landing, dust and limits are
 * judged by it, so riding a fast platform does not count as rolling. The spin of the icon is only
 * a tween and has no influence on the physics.
 */
#include "game/characters/character_movement.h"

#include <cmath>

#include "engine/async/awaitables.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_controller.h"
#include "game/config/config.h"

namespace GamePlay::Characters {

using Engine::Vec2;
using Engine::Vec3;

void CharacterMovement::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
    // This replaces whatever value moveMaxSpeed held before.
    moveMaxSpeed = static_cast<float>(Config::BALL_MAX_MOVE_SPEED);
}

CharacterController* CharacterMovement::controller() const { return _controller.Get(); }

// The body is resolved first because the collider is looked for on the body's object, and on this
// object only when there is no body.
void CharacterMovement::Awake() {
    if (!body) {
        if (auto* b = GetComponent<Engine::Rigidbody2D>()) body = b->SelfRef<Engine::Rigidbody2D>();
    }
    if (!circleCollider) {
        Engine::GameObject& owner = Body() ? Body()->gameObject() : gameObject();
        if (auto* c = owner.GetComponent<Engine::CircleCollider2D>()) {
            circleCollider = c->SelfRef<Engine::CircleCollider2D>();
        }
    }
}

Engine::Rigidbody2D* CharacterMovement::Body() const { return body.Get(); }
Engine::CircleCollider2D* CharacterMovement::Collider() const { return circleCollider.Get(); }

// The order matters. A carrier the ball has left is dropped before its speed is subtracted, the
// landing check needs the falling speed of the previous frame before ComputeVelocity overwrites
// it, and RollEffect uses the new speed.
void CharacterMovement::Update() {
    DropCarrierIfLeft();
    UpdateJumpState();
    ComputeVelocity(Engine::Time::deltaTime());
    RollEffect();
}

void CharacterMovement::SetCarrierVelocity(Engine::GameObject* carrier, Vec2 velocity) {
    if (!carrier) velocity = {};
    // Boarding or leaving keeps the ball's velocity as it is (it lands with, or leaves with, the speed it
    // has); while it rides the same carrier, every change of the carrier's speed is the ball's too.
    const bool sameCarrier = carrier && _carrier.Get() == carrier;
    if (sameCarrier && velocity != _carrierVelocity) {
        // The old share is swapped for the new one. With the ball at 5 and the carrier going from
        // 2 to 3, the body gets 5 - 2 + 3 = 6, and the ball's own speed stays 3.
        if (Engine::Rigidbody2D* rb = Body()) rb->SetVelocity(rb->velocity() - _carrierVelocity + velocity);
    }
    _carrier = carrier ? carrier->SelfRef() : Engine::Ref<Engine::GameObject>();
    _carrierVelocity = velocity;
}

void CharacterMovement::DropCarrierIfLeft() {
    Engine::GameObject* carrier = _carrier.Get();
    // A carrier that no longer exists leaves an empty reference but a speed that is still set;
    // that case must go on to the reset below.
    if (!carrier && _carrierVelocity == Vec2{}) return;
    if (!carrier || gameObject().parent() != carrier) SetCarrierVelocity(nullptr, {});
}

bool CharacterMovement::CheckIsGrounded() const {
    Engine::CircleCollider2D* collider = Collider();
    if (!collider) return false;
    Engine::Bounds2D b = collider->bounds();
    // The box is narrower than the ball by the inset, so a wall touching its side is not taken for
    // ground.
    Vec2 probe{b.size.x - GROUND_PROBE_INSET, b.size.y};
    return static_cast<bool>(Engine::Physics2D::BoxCast(b.center, probe, 0, Vec2{0, -1}, GROUND_PROBE_DISTANCE,
                                                        groundAndPlatformLayers));
}

void CharacterMovement::UpdateJumpState() {
    bool grounded = CheckIsGrounded();
    // Only the change from air to ground counts, so resting on the ground does not repeat the
    // effect. Slow landings and landings in water stay silent.
    if (grounded && !_isGrounded && _velocity.y < HARD_LANDING_SPEED && !_isWater) EffectJump();
    _isGrounded = grounded;
}

void CharacterMovement::ComputeVelocity(float dt) {
    Engine::Rigidbody2D* rb = Body();
    if (!rb) return;
    // The ball's own velocity: what it has beyond its carrier's.
    Vec2 v = rb->velocity() - _carrierVelocity;
    _velocity = v;

    // The limit applies only in the direction being steered. At 12 with a maximum of 5, steering
    // right cuts the speed to 5 at once; steering left with an increase of 10 and a dt of 0.02
    // only lowers it to 11.8.
    switch (moveDirection) {
        case MoveDirection::Left:
            v.x -= moveSpeedIncrease * dt;
            if (v.x <= -moveMaxSpeed) v.x = -moveMaxSpeed;
            break;
        case MoveDirection::Right:
            v.x += moveSpeedIncrease * dt;
            if (v.x >= moveMaxSpeed) v.x = moveMaxSpeed;
            break;
        case MoveDirection::None:
            // Braking stops at zero; it never turns the ball round.
            if (v.x < 0) {
                v.x += moveSpeedDecrease * dt;
                if (v.x > 0) v.x = 0;
            } else if (v.x > 0) {
                v.x -= moveSpeedDecrease * dt;
                if (v.x < 0) v.x = 0;
            }
            break;
    }

    // Despite their names, jumpSpeedUp and jumpSpeedDown are rates of downward acceleration, for
    // rising and for falling or resting. In jumpSpeedRange, x is the lowest and y the highest
    // vertical speed. Falling at -9.9 with a rate of 30 and a dt of 0.02 gives -10.5, which a
    // range starting at -10 holds at -10.
    float gravity = v.y > 0 ? jumpSpeedUp : jumpSpeedDown;
    v.y -= gravity * dt;
    if (v.y > jumpSpeedRange.y) v.y = jumpSpeedRange.y;
    if (v.y < jumpSpeedRange.x) v.y = jumpSpeedRange.x;

    _velocity = v;
    rb->SetVelocity(v + _carrierVelocity);
}

void CharacterMovement::Jump() { JumpSequence().BindTo(*this); }

Engine::Task CharacterMovement::JumpSequence() {
    if (!_isGrounded && !_isWater) co_return;  // no jump in the air; in water always
    // The carrier's vertical speed is added because ComputeVelocity takes it off again: a jump of
    // 8 from a lift rising at 2 sets 10, and the ball's own speed is 8.
    if (Engine::Rigidbody2D* rb = Body()) rb->SetVelocity({rb->velocity().x, jumpSpeed + _carrierVelocity.y});
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(jumpSound, false, 0);
    co_await Engine::WaitUntil([this] { return _isGrounded; });
    _velocity.y = 0;
}

// The force is added straight to the velocity, without mass or frame time. The next Update still
// applies its limits, so a strong push upwards is cut to jumpSpeedRange.y.
void CharacterMovement::AddForce(Vec2 force) {
    if (Engine::Rigidbody2D* rb = Body()) rb->SetVelocity(rb->velocity() + force);
}

void CharacterMovement::SetVelocity(Vec2 velo) {
    if (Engine::Rigidbody2D* rb = Body()) rb->SetVelocity(velo);
}

void CharacterMovement::HideBall(bool isHide) {
    if (Engine::GameObject* i = icon.Get()) i->SetActive(!isHide);
}

void CharacterMovement::Spawn(const Engine::Prefab& effect, Vec3 offset) {
    if (!effect) return;
    // Not attached to the ball: the effect stays where it happened and removes itself.
    effect.Instantiate(nullptr, transform().position() + offset);
}

void CharacterMovement::EffectJump() {
    Spawn(landedEffect, LANDED_EFFECT_OFFSET);
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(landedSound, false, 0);
}

void CharacterMovement::StartSpin(float degreesPerTurn) {
    Engine::GameObject* i = icon.Get();
    if (!i) return;
    Engine::Ref<Engine::GameObject> weak = icon;
    // Each loop goes on from the angle the last one reached: starting at 90, a turn of 360 runs to
    // 450, then 810, without a jump. The tween never ends by itself, so it holds the icon weakly,
    // and its target is the key by which StopSpin finds it.
    Engine::Tween::Rotate(
        [weak] {
            Engine::GameObject* o = weak.Get();
            return o ? o->transform().localRotation() : 0.0f;
        },
        [weak](float degrees) {
            if (Engine::GameObject* o = weak.Get()) o->transform().SetLocalRotation(degrees);
        },
        degreesPerTurn, ROLL_TURN_SECONDS, Engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental)
        .SetTarget(&i->transform(), i->Lifetime());
}

void CharacterMovement::StopSpin() {
    if (Engine::GameObject* i = icon.Get()) Engine::Tweens::Kill(&i->transform());
}

void CharacterMovement::RollEffect() {
    switch (moveDirection) {
        case MoveDirection::Left:
            // _roll remembers which spin was started, so holding a direction does not add a new
            // endless tween every frame.
            if (_roll != MoveDirection::Left) {
                _roll = MoveDirection::Left;
                StartSpin(360);
            }
            break;
        case MoveDirection::Right:
            if (_roll != MoveDirection::Right) {
                _roll = MoveDirection::Right;
                StartSpin(-360);  // clockwise while rolling right
            }
            break;
        case MoveDirection::None:
            _roll = MoveDirection::None;
            StopSpin();  // the icon keeps the angle it has reached
            break;
    }

    float vx = _velocity.x;
    // Dust appears once per run-up and is armed again only below DUST_SPEED. If that were 2,
    // speeds of 1.8, 2.1 and 2.5 would give one puff, at 2.1. Passing the threshold in the air or
    // in water uses the puff up unseen.
    if (std::abs(vx) < DUST_SPEED) _moveEffect = MoveDirection::None;
    if (vx >= DUST_SPEED && _moveEffect == MoveDirection::None && moveDirection == MoveDirection::Right) {
        _moveEffect = MoveDirection::Right;
        if (_isGrounded && !_isWater) MoveEffect(MoveDirection::Right);
    }
    if (vx <= -DUST_SPEED && _moveEffect == MoveDirection::None && moveDirection == MoveDirection::Left) {
        _moveEffect = MoveDirection::Left;
        if (_isGrounded && !_isWater) MoveEffect(MoveDirection::Left);
    }
}

void CharacterMovement::MoveEffect(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Right: Spawn(moveRightEffect, MOVE_RIGHT_EFFECT_OFFSET); break;
        case MoveDirection::Left: Spawn(moveLeftEffect, MOVE_LEFT_EFFECT_OFFSET); break;
        case MoveDirection::None: break;
    }
}

// Ground contacts are counted because the ball can touch several ground objects at once; leaving
// one of two must still leave 1.
void CharacterMovement::OnCollisionEnter2D(Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject();
    if (other && other->layer == GROUND_LAYER) ++_countGroundCollision;
}

void CharacterMovement::OnCollisionExit2D(Engine::Collision2D& collision) {
    Engine::GameObject* other = collision.gameObject();
    if (other && other->layer == GROUND_LAYER) --_countGroundCollision;
}

// The spin loops without end, so it has to be stopped here.
void CharacterMovement::OnDestroy() { StopSpin(); }

}  // namespace GamePlay::Characters

// body and circleCollider may be left empty, since Awake looks them up. The icon, the effects and
// simpleAudio are checked before use, so an empty one only drops its own picture or sound.
TWINROLL_COMPONENT(GamePlay::Characters::CharacterMovement, "CharacterMovement") {
    using GamePlay::Characters::CharacterMovement;
    r.Field("body", &CharacterMovement::body)
        .Field("circleCollider", &CharacterMovement::circleCollider)
        .Field("icon", &CharacterMovement::icon)
        .Field("moveDirection", &CharacterMovement::moveDirection)
        .Field("groundAndPlatformLayers", &CharacterMovement::groundAndPlatformLayers)
        .Field("moveMaxSpeed", &CharacterMovement::moveMaxSpeed)
        .Field("moveSpeedIncrease", &CharacterMovement::moveSpeedIncrease)
        .Field("moveSpeedDecrease", &CharacterMovement::moveSpeedDecrease)
        .Field("jumpSpeed", &CharacterMovement::jumpSpeed)
        .Field("jumpSpeedUp", &CharacterMovement::jumpSpeedUp)
        .Field("jumpSpeedDown", &CharacterMovement::jumpSpeedDown)
        .Field("jumpSpeedRange", &CharacterMovement::jumpSpeedRange)
        .Field("landedEffect", &CharacterMovement::landedEffect)
        .Field("moveLeftEffect", &CharacterMovement::moveLeftEffect)
        .Field("moveRightEffect", &CharacterMovement::moveRightEffect)
        .Field("simpleAudio", &CharacterMovement::simpleAudio)
        .Field("jumpSound", &CharacterMovement::jumpSound)
        .Field("landedSound", &CharacterMovement::landedSound)
        .Method("MoveLeft", &CharacterMovement::MoveLeft)
        .Method("MoveRight", &CharacterMovement::MoveRight)
        .Method("EndMoveLeft", &CharacterMovement::EndMoveLeft)
        .Method("EndMoveRight", &CharacterMovement::EndMoveRight)
        .Method("Jump", &CharacterMovement::Jump);
}
