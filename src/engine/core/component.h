#pragma once
// Component: a piece of behaviour attached to a GameObject. The engine calls its hooks in frame order
// (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy) and delivers physics
// contact reports to it after each physics step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace Engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    // A weak handle to this component as its own type.
    template <class T = Component>
    Ref<T> SelfRef() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }
    // Token that expires when this component is destroyed; tweens and tasks bound to it stop then.
    std::weak_ptr<const void> Lifetime() const { return std::weak_ptr<const void>(weak_from_this()); }

    // The registered type name, used in logs and content errors.
    virtual std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override one of these is visited by that phase once: the base hook notes
    // that it is not there, and the lifecycle leaves the component out of the phase from then on.
    virtual void FixedUpdate() { _missingHooks |= MISSING_FIXED_UPDATE; }
    virtual void Update() { _missingHooks |= MISSING_UPDATE; }
    virtual void LateUpdate() { _missingHooks |= MISSING_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D&) {}
    // The stay reports come every physics step for every touching pair; like the per-frame hooks, a
    // component that does not override one is called once and then left out of those reports.
    virtual void OnTriggerStay2D(Collider2D&) { _missingHooks |= MISSING_TRIGGER_STAY; }
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionStay2D(Collision2D&) { _missingHooks |= MISSING_COLLISION_STAY; }
    virtual void OnCollisionExit2D(Collision2D&) {}
    // False once the component was seen not to override that stay hook.
    bool HearsTriggerStay() const { return !(_missingHooks & MISSING_TRIGGER_STAY); }
    bool HearsCollisionStay() const { return !(_missingHooks & MISSING_COLLISION_STAY); }

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableInEffect = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    bool _awakePending = false;  // waiting for the content loader to finish wiring fields
    static constexpr unsigned char MISSING_FIXED_UPDATE = 1, MISSING_UPDATE = 2, MISSING_LATE_UPDATE = 4,
                                   MISSING_TRIGGER_STAY = 8, MISSING_COLLISION_STAY = 16;
    unsigned char _missingHooks = 0;  // per-frame and stay hooks this component's type does not override
    size_t _liveIndex = SIZE_MAX;     // where the lifecycle keeps it among the live components
};

}  // namespace Engine
