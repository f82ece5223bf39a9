/*
 * Gives other code one object to call on a ball and passes each call on to the part that does the
 * work. Awake first finds the parts and then introduces this component to each of them, so later
 * calls can run in both directions: a hit goes in through Damage to the health part, which comes
 * back through PlayDie and HideBall to reach the animation, icon and marker. The facade keeps no
 * play state of its own. A call whose part is absent does nothing, or answers false or zero;
 * PlayDie is the exception and still runs its callback.
 */
#include "game/characters/character_controller.h"

#include "engine/core/game_object.h"
#include "game/characters/character_animation.h"
#include "game/characters/character_health_point.h"
#include "game/characters/character_magnetic.h"
#include "game/characters/character_movement.h"
#include "game/characters/character_selected.h"
#include "game/level_play/check_point.h"

namespace GamePlay::Characters {

using Engine::FillFromObject;

void CharacterController::Awake() {
    // Parts the template did not name are looked up on the ball itself.
    FillFromObject(gameObject(), animation);
    // The lookups all come before the first Init, so a part that reaches a sibling through the
    // controller while it is being initialised finds that reference already filled.
    FillFromObject(gameObject(), movement);
    FillFromObject(gameObject(), magnetic);
    FillFromObject(gameObject(), selected);
    FillFromObject(gameObject(), healthPoint);

    if (auto* a = animation.Get()) a->Init(this);
    if (auto* m = magnetic.Get()) m->Init(this);
    if (auto* s = selected.Get()) s->Init(this);
    if (auto* h = healthPoint.Get()) h->Init(this);
    if (auto* m = movement.Get()) m->Init(this);
}

void CharacterController::Start() { PlayIdle(); }

void CharacterController::Jump() {
    if (auto* m = movement.Get()) m->Jump();
}

void CharacterController::MoveLeft(bool isMove) {
    if (auto* m = movement.Get()) isMove ? m->MoveLeft() : m->EndMoveLeft();
}

void CharacterController::MoveRight(bool isMove) {
    if (auto* m = movement.Get()) isMove ? m->MoveRight() : m->EndMoveRight();
}

// Only the wanted direction is cleared. The speed stays, and the movement part brakes it to zero
// over the following frames.
void CharacterController::CancelAllMove() {
    if (auto* m = movement.Get()) m->moveDirection = MoveDirection::None;
}

// A ball without a health part counts as alive, so AddForce still pushes it.
bool CharacterController::IsDie() const {
    auto* h = healthPoint.Get();
    return h && h->IsDie();
}

void CharacterController::AddForce(Engine::Vec2 force) {
    if (IsDie()) return;
    if (auto* m = movement.Get()) m->AddForce(force);
}

// Unlike AddForce, this is not held back by death, and it replaces the body's whole velocity,
// including any share that came from a carrier.
void CharacterController::SetVelocity(Engine::Vec2 velo) {
    if (auto* m = movement.Get()) m->SetVelocity(velo);
}

void CharacterController::SetCarrierVelocity(Engine::GameObject* carrier, Engine::Vec2 velocity) {
    if (auto* m = movement.Get()) m->SetCarrierVelocity(carrier, velocity);
}

Engine::Vec2 CharacterController::GetVelocity() const {
    auto* m = movement.Get();
    return m ? m->GetVelocity() : Engine::Vec2{};
}

bool CharacterController::IsJumping() const {
    auto* m = movement.Get();
    return m && m->IsJumping();
}

void CharacterController::SetOnWater(bool value) {
    if (auto* m = movement.Get()) m->SetOnWater(value);
}

bool CharacterController::CollisionWithGround() const {
    auto* m = movement.Get();
    return m && m->IsCollisionWithGround();
}

void CharacterController::ActiveMagnetic(bool isActive) {
    if (auto* m = magnetic.Get()) m->ActiveMagnetic(isActive);
}

void CharacterController::OnCharacterSelected(bool select) {
    if (auto* s = selected.Get()) select ? s->OnCharacterSelected() : s->OnCharacterUnSelected();
}

void CharacterController::PlayIdle() {
    if (auto* a = animation.Get()) a->PlayIdle();
}

void CharacterController::PlayCallAnim() {
    if (auto* a = animation.Get()) a->PlayCallAnim();
}

void CharacterController::PlayWinAnim() {
    if (auto* a = animation.Get()) a->PlayWinAnim();
}

// The callback must run on both paths, because the health part hides the dead ball from it.
void CharacterController::PlayDie(std::function<void()> complete) {
    if (auto* a = animation.Get()) {
        a->PlayDie(std::move(complete));
    } else if (complete) {
        complete();  // nothing to animate: the death goes on at once
    }
}

void CharacterController::Revive(std::function<void()> onComplete) {
    if (auto* h = healthPoint.Get()) h->Revive(std::move(onComplete));
}

// A killing hit sets the dead flag inside the health part's Damage, and AddForce ignores a dead
// ball. Pushing first therefore lets the fatal hit still throw the ball, while a ball that was
// dead before the hit stays unpushed.
void CharacterController::Damage(CheckPoint* checkPoint, Engine::Vec2 force, int32_t damage) {
    AddForce(force);  // first, so a dead ball is not pushed
    if (auto* h = healthPoint.Get()) h->Damage(checkPoint, damage);
}

void CharacterController::HideBall(bool isHide) {
    if (auto* m = movement.Get()) m->HideBall(isHide);
    // Hiding switches the magnet area off in every case. Showing switches it on only while magnet
    // time runs; otherwise the area is left as it is.
    if (isHide || IsMagnetTimeRunning()) {
        if (auto* m = magnetic.Get()) m->ActiveMagnetic(!isHide);
    }
    if (auto* s = selected.Get()) s->HideBall(isHide);
}

void CharacterController::TrySkin(const std::string& skinName) {
    if (auto* a = animation.Get()) a->TrySkin(skinName);
}

}  // namespace GamePlay::Characters

// The Ref fields may stay empty in content, since Awake fills them from the ball. Methods that
// take a vector, a pointer or a callback, such as Damage and Revive, are not in this list.
TWINROLL_COMPONENT(GamePlay::Characters::CharacterController, "CharacterController") {
    using GamePlay::Characters::CharacterController;
    r.Field("animation", &CharacterController::animation)
        .Field("movement", &CharacterController::movement)
        .Field("magnetic", &CharacterController::magnetic)
        .Field("selected", &CharacterController::selected)
        .Field("healthPoint", &CharacterController::healthPoint)
        .Method("Jump", &CharacterController::Jump)
        .Method("MoveLeft", &CharacterController::MoveLeft)
        .Method("MoveRight", &CharacterController::MoveRight)
        .Method("CancelAllMove", &CharacterController::CancelAllMove)
        .Method("ActiveMagnetic", &CharacterController::ActiveMagnetic)
        .Method("OnCharacterSelected", &CharacterController::OnCharacterSelected)
        .Method("PlayIdle", &CharacterController::PlayIdle)
        .Method("PlayCallAnim", &CharacterController::PlayCallAnim)
        .Method("PlayWinAnim", &CharacterController::PlayWinAnim)
        .Method("HideBall", &CharacterController::HideBall)
        .Method("TrySkin", &CharacterController::TrySkin);
}
