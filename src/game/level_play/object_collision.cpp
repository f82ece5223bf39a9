/*
 * Passes an object's collision enter, stay and exit on to three events, one per phase. All three
 * go through Relay, which lets a collision through only when its object's tag is listed in
 * collisionTags.
 */
#include "game/level_play/object_collision.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

std::vector<std::string> ObjectCollision::GetAllTriggerTag() { return TagManager::GetAllTagHandle(); }

void ObjectCollision::Awake() {
    // Without a collider on the object the reference just stays empty.
    if (auto* c = GetComponent<Engine::Collider2D>()) _collider = c->SelfRef<Engine::Collider2D>();
}

void ObjectCollision::OnCollisionEnter2D(Engine::Collision2D& collision) { Relay(collision, onCollisionEnter); }
void ObjectCollision::OnCollisionStay2D(Engine::Collision2D& collision) { Relay(collision, onCollisionStay); }
void ObjectCollision::OnCollisionExit2D(Engine::Collision2D& collision) { Relay(collision, onCollisionExit); }

void ObjectCollision::Relay(Engine::Collision2D& collision, const TriggerEvent& event) {
    Engine::GameObject* object = collision.gameObject();
    if (!object) return;
    // A copy, so listeners keep a valid tag even if one retags or removes the object.
    const std::string tag = object->tag;
    // The match is exact, and an empty list relays nothing.
    if (std::find(collisionTags.begin(), collisionTags.end(), tag) == collisionTags.end()) return;
    event.Invoke(tag, object);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::ObjectCollision, "ObjectCollision") { GamePlay::ObjectCollision::RegisterFields(r); }
