/*
 * The relays feed one list of touching tags, and each frame Update reads the body's velocity,
 * probes for ground, chooses the sounds and then lets a rider drive the box. Water tags share the
 * list with ball tags, so InWater and the rider test are both plain searches in it. The sliding
 * and falling flags carry over between frames, so a clip starts on a change of state and not on
 * every frame.
 */
#include "game/level_objects/wood_box.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

void WoodBox::CollisionEnter(const std::string& triggerTag, Engine::GameObject*) {
    // Duplicates are kept: two contacts with the same tag add two entries and need two exits
    // before the tag is gone.
    _ballCollisionTags.push_back(triggerTag);
}

void WoodBox::CollisionExit(const std::string& triggerTag, Engine::GameObject*) {
    auto it = std::find(_ballCollisionTags.begin(), _ballCollisionTags.end(), triggerTag);
    if (it != _ballCollisionTags.end()) _ballCollisionTags.erase(it);
}

void WoodBox::TriggerEnter(const std::string& triggerTag, Engine::GameObject*) {
    // Only the first report gets past this flag. No trigger exit takes the tag out again, so the
    // box goes on counting as in water after its splash.
    if (isPlayWaterSound) return;
    isPlayWaterSound = true;
    _ballCollisionTags.push_back(triggerTag);
    if (Sound::SimpleAudio* a = simpleAudio.Get()) {
        a->Stop();
        if (dropInWater) a->Play(dropInWater);
    }
}

bool WoodBox::InWater() const {
    return std::find(_ballCollisionTags.begin(), _ballCollisionTags.end(), TagManager::WATER) != _ballCollisionTags.end();
}

Engine::Collider2D* WoodBox::BoxCollider() const {
    // Trigger colliders are passed over, so the ground probe takes its size from the first enabled
    // solid collider.
    for (auto* c : gameObject().GetComponents<Engine::Collider2D>()) {
        if (c->enabled() && !c->isTrigger()) return c;
    }
    return nullptr;
}

bool WoodBox::CheckIsGrounded() const {
    Engine::Collider2D* own = BoxCollider();
    if (!own) return false;
    Engine::Bounds2D b = own->bounds();
    // The narrower probe keeps walls touching the sides from counting as ground: a box 2 wide is
    // cast 1.9 wide, 0.05 in from each side.
    Engine::Vec2 probe{b.size.x - PROBE_INSET, b.size.y};
    // The probe starts inside the box itself; only what lies under it counts.
    for (const auto& hit : Engine::Physics2D::BoxCastAll(b.center, probe, 0, Engine::Vec2{0, -1}, PROBE_DISTANCE,
                                                         groundAndPlatformLayers)) {
        Engine::Collider2D* c = hit.collider.Get();
        if (c && &c->gameObject() != &gameObject() && !c->isTrigger()) return true;
    }
    return false;
}

void WoodBox::Update() {
    Engine::Rigidbody2D* body = rigidbody.Get();
    if (!body) return;
    // This must come before UpdateSounds, which reads grounded for both the slide and the landing.
    grounded = CheckIsGrounded();
    UpdateSounds(body->velocity());
    DriveUnderRider();
}

void WoodBox::UpdateSounds(Engine::Vec2 v) {
    Sound::SimpleAudio* a = simpleAudio.Get();
    const bool inWater = InWater();
    // Water only keeps the loop from starting; a slide already marked ends when the box slows to
    // SLIDE_SPEED or leaves the ground.
    if (std::fabs(v.x) > SLIDE_SPEED && grounded) {
        if (!_isMove && !inWater) {
            if (a && move) a->Play(move, true);
            _isMove = true;
        }
    } else if (_isMove) {
        _isMove = false;
        if (a) a->Stop();
    }

    // A fall begins only while moving down off the ground. Once begun it is checked at any speed,
    // because a box that has landed may no longer have a downward velocity.
    if (v.y < 0 || _isDrop) {
        if (_isDrop) {
            // A box that fell into water stays falling for good: it never thuds.
            if (grounded && !inWater) {
                if (a && drop) a->Play(drop);
                _isDrop = false;
            }
        } else if (!grounded) {
            _isDrop = true;
        }
    }
}

void WoodBox::DriveUnderRider() {
    if (_ballCollisionTags.empty()) return;
    GamePlayController* level = GamePlayController::Instance();
    Characters::CharacterController* rider = level ? level->controlCharacter.Get() : nullptr;
    if (!rider) return;
    const std::string& tag = rider->gameObject().tag;
    if (std::find(_ballCollisionTags.begin(), _ballCollisionTags.end(), tag) == _ballCollisionTags.end()) return;
    // Heights are compared centre to centre: a ball at 3.2 over a box at 2.0 is 1.2 above and
    // counts, while one at 2.8 is beside it.
    if (rider->transform().position().y - transform().position().y < RIDER_HEIGHT) return;
    if (!rider->CollisionWithGround()) return;
    const float vx = rider->GetVelocity().x;
    Engine::Rigidbody2D* body = rigidbody.Get();
    // Update has already checked the body, so it is used here without a test. With baseForce.x 3,
    // a ball rolling left sends the box right at 3 and one rolling right sends it left at 3; a
    // ball at rest leaves the velocity alone.
    if (vx < 0) body->SetVelocity({baseForce.x, baseForce.y});
    else if (vx > 0) body->SetVelocity({-baseForce.x, baseForce.y});
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::WoodBox, "WoodBox") {
    using GamePlay::WoodBox;
    r.Field("groundAndPlatformLayers", &WoodBox::groundAndPlatformLayers, {.required = true})
        .Field("simpleAudio", &WoodBox::simpleAudio)
        .Field("move", &WoodBox::move)
        .Field("drop", &WoodBox::drop)
        .Field("dropInWater", &WoodBox::dropInWater)
        .Field("rigidbody", &WoodBox::rigidbody, {.required = true})
        .Field("baseForce", &WoodBox::baseForce)
        .Field("isPlayWaterSound", &WoodBox::isPlayWaterSound)
        .Method("CollisionEnter", &WoodBox::CollisionEnter)
        .Method("CollisionExit", &WoodBox::CollisionExit)
        .Method("TriggerEnter", &WoodBox::TriggerEnter);
}
