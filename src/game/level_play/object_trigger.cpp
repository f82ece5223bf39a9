/*
 * Passes physics contacts on to level objects. The three collider callbacks meet in one relay,
 * which reads the other object's tag, drops the contact unless that tag is configured, and then
 * informs the bound event and the matching virtual hook. The hooks are empty here, so a plain
 * relay works through its events alone.
 */
#include "game/level_play/object_trigger.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

std::vector<std::string> ObjectTrigger::GetAllTriggerTag() { return TagManager::GetAllTagHandle(); }

void ObjectTrigger::TriggerEnter(const std::string&, Engine::GameObject*) {}
void ObjectTrigger::TriggerExit(const std::string&, Engine::GameObject*) {}
void ObjectTrigger::TriggerStay(const std::string&, Engine::GameObject*) {}

void ObjectTrigger::Awake() {
    // Without a Collider2D the reference stays unset; contacts are still relayed, because Relay
    // never reads it.
    if (auto* c = GetComponent<Engine::Collider2D>()) _collider = c->SelfRef<Engine::Collider2D>();
}

// The match is exact and case-sensitive, so an empty collisionTags accepts nothing.
bool ObjectTrigger::Accepts(const std::string& tag) const {
    return std::find(collisionTags.begin(), collisionTags.end(), tag) != collisionTags.end();
}

void ObjectTrigger::OnTriggerEnter2D(Engine::Collider2D& other) { Relay(other, Report::Enter); }
void ObjectTrigger::OnTriggerStay2D(Engine::Collider2D& other) { Relay(other, Report::Stay); }
void ObjectTrigger::OnTriggerExit2D(Engine::Collider2D& other) { Relay(other, Report::Exit); }

void ObjectTrigger::Relay(Engine::Collider2D& other, Report report) {
    Engine::GameObject* object = &other.gameObject();
    // Copy the tag: a listener may retag or destroy the object while we pass it on.
    const std::string tag = object->tag;
    // Filtering here, before the switch, holds enter, stay and exit to the same tag rule.
    if (!Accepts(tag)) return;
    switch (report) {
        case Report::Enter:
            onTriggerEnter.Invoke(tag, object);
            TriggerEnter(tag, object);
            break;
        case Report::Stay:
            onTriggerStay.Invoke(tag, object);
            TriggerStay(tag, object);
            break;
        case Report::Exit:
            onTriggerExit.Invoke(tag, object);
            TriggerExit(tag, object);
            break;
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::ObjectTrigger, "ObjectTrigger") { GamePlay::ObjectTrigger::RegisterFields(r); }
