#pragma once
// ObjectTrigger: sits on a trigger collider and tells level objects which tagged objects enter, stay in and
// leave its area. Content binds the events to handlers (a spike's TriggerEnter, ...); subclasses override
// the hooks instead. Listeners bound to the events always run before the subclass hooks.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/level_play/tag_manager.h"

namespace Engine {
class Collider2D;
class GameObject;
}  // namespace Engine

namespace GamePlay {

// (tag of the touching object, the touching object)
using TriggerEvent = Engine::Event<const std::string&, Engine::GameObject*>;

class ObjectTrigger : public Engine::Component {
public:
    // Configured: the tags this relay reacts to; everything else is ignored.
    std::vector<std::string> collisionTags;
    TriggerEvent onTriggerEnter;
    TriggerEvent onTriggerStay;
    TriggerEvent onTriggerExit;

    // The choice of tags offered for collisionTags.
    static std::vector<std::string> GetAllTriggerTag();

    // Hooks for subclasses; nothing happens in the base.
    virtual void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    virtual void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);
    virtual void TriggerStay(const std::string& triggerTag, Engine::GameObject* triggerObject);

    // The relay's own collider (the first on its object), looked up when the relay wakes.
    Engine::Collider2D* collider() const { return _collider.Get(); }

    void Awake() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    // Fields and events shared by every relay type; derived registrations call it.
    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("collisionTags", &ObjectTrigger::collisionTags, {.choices = TagManager::GetAllTagHandle()})
            .Field("onTriggerEnter", &ObjectTrigger::onTriggerEnter)
            .Field("onTriggerStay", &ObjectTrigger::onTriggerStay)
            .Field("onTriggerExit", &ObjectTrigger::onTriggerExit)
            .Method("TriggerEnter", &ObjectTrigger::TriggerEnter)
            .Method("TriggerExit", &ObjectTrigger::TriggerExit)
            .Method("TriggerStay", &ObjectTrigger::TriggerStay);
    }

protected:
    bool Accepts(const std::string& tag) const;

private:
    enum class Report { Enter, Stay, Exit };
    void Relay(Engine::Collider2D& other, Report report);

    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace GamePlay
