#pragma once
// ObjectCollision: sits on a solid collider and tells level objects which tagged objects start touching it,
// keep touching it and stop touching it. Only the events bound in content (or added by code) hear it.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level_play/object_trigger.h"

namespace Engine {
class Collider2D;
class Collision2D;
}  // namespace Engine

namespace GamePlay {

class ObjectCollision : public Engine::Component {
public:
    // Configured: the tags this relay reacts to.
    std::vector<std::string> collisionTags;
    TriggerEvent onCollisionEnter;
    TriggerEvent onCollisionExit;
    TriggerEvent onCollisionStay;

    static std::vector<std::string> GetAllTriggerTag();

    Engine::Collider2D* collider() const { return _collider.Get(); }

    void Awake() override;
    void OnCollisionEnter2D(Engine::Collision2D& collision) override;
    void OnCollisionStay2D(Engine::Collision2D& collision) override;
    void OnCollisionExit2D(Engine::Collision2D& collision) override;

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("collisionTags", &ObjectCollision::collisionTags, {.choices = TagManager::GetAllTagHandle()})
            .Field("onCollisionEnter", &ObjectCollision::onCollisionEnter)
            .Field("onCollisionExit", &ObjectCollision::onCollisionExit)
            .Field("onCollisionStay", &ObjectCollision::onCollisionStay);
    }

private:
    void Relay(Engine::Collision2D& collision, const TriggerEvent& event);
    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace GamePlay
