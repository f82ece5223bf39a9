#include "game/level_objects/platform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

namespace {
void Carry(Engine::GameObject* ball, Engine::GameObject* carrier, Engine::Vec2 velocity) {
    if (auto* controller = ball->GetComponent<Characters::CharacterController>()) {
        controller->SetCarrierVelocity(carrier, velocity);
    }
}
}  // namespace

void Platform::Start() {
    _lastPosition = transform().position().xy();
    _measured = true;
}

// After the tweens have moved the surface for this frame: the velocity handed to the riders is the one the
// surface's own body follows in the coming physics steps, so a rider neither slips nor lags a frame behind,
// and a surface that stops or turns at the end of its track takes its riders with it at once.
void Platform::LateUpdate() {
    if (fixedRotation) transform().SetEulerAngles(fixedAngle);  // drawn level on a turning body
    const Engine::Vec2 now = transform().position().xy();
    const float dt = Engine::Time::deltaTime();
    if (!_measured) {
        _lastPosition = now;
        _measured = true;
    }
    // While the level is paused the physics does not step either: the last velocity stands.
    if (dt > 0) _velocity = (now - _lastPosition) / dt;
    // A surface on a body that physics moves (a pushed box) moves only in the physics steps, which do not
    // line up with frames: its motion over a frame is no measure of its speed, its body's velocity is.
    auto* body = GetComponent<Engine::Rigidbody2D>();
    if (body && body->bodyType() == Engine::RigidbodyType2D::Dynamic && body->simulated()) {
        _velocity = body->velocity();
    }
    _lastPosition = now;
    for (auto rider = _riders.begin(); rider != _riders.end();) {
        Engine::GameObject* ball = rider->ball.Get();
        if (!ball || (rider->leaving && !StillOnTop(ball))) {
            Leave(rider);
            rider = _riders.begin();  // Leave may run listeners; start over on what is left
            continue;
        }
        if (ball->parent() == &gameObject()) Carry(ball, &gameObject(), _velocity);
        ++rider;
    }
}

bool Platform::StillOnTop(Engine::GameObject* ball) const {
    if (!ball || ball->parent() != &gameObject() || !ball->activeInHierarchy()) return false;
    auto* surface = GetComponent<Engine::Collider2D>();
    auto* circle = ball->GetComponent<Engine::Collider2D>();
    if (!surface || !circle || !surface->enabled() || !circle->enabled()) return false;
    const Engine::Bounds2D s = surface->bounds(), b = circle->bounds();
    const float x = b.center.x;
    const float gap = b.min().y - s.max().y;
    return x >= s.min().x - TOP_SLACK && x <= s.max().x + TOP_SLACK && gap > -TOP_SLACK && gap < TOP_SLACK;
}

void Platform::CollisionEnter(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    auto same = [triggerObject](const Rider& r) { return r.ball.Get() == triggerObject; };
    if (auto rider = std::find_if(_riders.begin(), _riders.end(), same); rider != _riders.end()) {
        rider->leaving = false;  // touching again: still the same ride
        return;
    }
    if (triggerObject->transform().position().y <= transform().position().y + rideHeight) return;
    _riders.push_back({triggerObject->SelfRef(), false});
    ++_countPlayer;
    triggerObject->SetParent(&gameObject(), true);
    Carry(triggerObject, &gameObject(), _velocity);
    onCharacterEnter.Invoke();
}

void Platform::CollisionExit(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    auto same = [triggerObject](const Rider& r) { return r.ball.Get() == triggerObject; };
    auto rider = std::find_if(_riders.begin(), _riders.end(), same);
    // A ball that only brushed the side was never carried: its leaving changes nothing here (otherwise it
    // would let go of a ball that rides another surface, and end the ride of a ball still aboard).
    if (rider == _riders.end()) return;
    if (StillOnTop(triggerObject)) {
        rider->leaving = true;  // decided in LateUpdate, once it has really gone
        return;
    }
    Leave(rider);
}

void Platform::Leave(std::vector<Rider>::iterator rider) {
    Engine::GameObject* ball = rider->ball.Get();
    _riders.erase(rider);
    if (ball && ball->parent() == &gameObject()) {
        ball->SetParent(nullptr, true);
        ball->transform().SetLocalScale({1, 1, 1});
        Carry(ball, nullptr, {});
    }
    _countPlayer = std::max(0, _countPlayer - 1);
    if (_countPlayer == 0) onCharacterExit.Invoke();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Platform, "Platform") {
    using GamePlay::Platform;
    r.Field("rideHeight", &Platform::rideHeight, {.min = 0})
        .Field("fixedRotation", &Platform::fixedRotation)
        .Field("fixedAngle", &Platform::fixedAngle)
        .Field("onCharacterEnter", &Platform::onCharacterEnter)
        .Field("onCharacterExit", &Platform::onCharacterExit)
        .Method("CollisionEnter", &Platform::CollisionEnter)
        .Method("CollisionExit", &Platform::CollisionExit);
}
