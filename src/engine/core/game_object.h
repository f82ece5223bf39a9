#pragma once
// GameObject: a named node of a scene with a transform, a tag, a physics layer, children and components.
// Objects are owned by their scene (roots) or their parent; everything else holds weak Ref handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under parent, or as a root of the active scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    static GameObject* CreateIn(Scene& scene, std::string name);

    explicit GameObject(std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsDestroyed() const { return _destroyed; }
    bool IsPendingDestroy() const { return _pendingDestroy; }
    uint64_t instanceId() const { return _instanceId; }

    GameObject* parent() const { return _parent; }
    Scene* scene() const;
    GameObject* root();
    size_t childCount() const { return _children.size(); }
    GameObject* GetChild(size_t index) const { return _children.at(index).get(); }
    std::vector<GameObject*> children() const;
    // Child by name, or by a path of names separated by "/".
    GameObject* Find(const std::string& path) const;
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t siblingIndex() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentShared(std::shared_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The first live component of type T (or derived from it). Answers are remembered per type until the
    // object's components change, so the per-frame lookups cost a short scan of pointers, not a dynamic_cast
    // of every component.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(const_cast<void*>(Find<T>().found));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        const Lookup& l = Find<T>();
        if (!l.found) return out;
        if (!l.several) {
            out.push_back(static_cast<T*>(const_cast<void*>(l.found)));
            return out;
        }
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        }
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // This object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }

    Ref<GameObject> SelfRef() { return Ref<GameObject>(shared_from_this()); }
    std::weak_ptr<const void> Lifetime() const { return std::weak_ptr<const void>(weak_from_this()); }

    // Visits this object and its descendants; the visitor returns false to skip an object's children.
    void Walk(const std::function<bool(GameObject&)>& visit) const;

    // Bumped whenever any object gains or loses a component, changes parent, is shown or hidden, or goes
    // away: what a cached answer about the object tree (the UI layout) compares to know it still holds.
    static uint64_t TreeVersion();

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Component;
    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy();
    // Drops the remembered lookups; called whenever the component list or a component's destroyed mark changes.
    void ComponentsChanged();
    static void TreeChanged();

    struct Lookup {
        const std::type_info* type;
        const void* found;  // the first live T, or null
        bool several;       // more than one live T
    };
    template <class T>
    const Lookup& Find() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : _lookups) {
            if (l.type == type) return l;
        }
        Lookup l{type, nullptr, false};
        for (auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (l.found) {
                    l.several = true;
                    break;
                }
                l.found = t;
            }
        }
        _lookups.push_back(l);
        return _lookups.back();
    }

    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots; children ask their root
    std::vector<std::shared_ptr<GameObject>> _children;
    mutable std::vector<Lookup> _lookups;  // before the components: still there while they are destroyed
    std::vector<std::shared_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    uint64_t _instanceId;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

// Fills a reference that content left empty with the object's own component of that type, when it has one
// (a template names only the parts that live elsewhere).
template <class T>
void FillFromObject(GameObject& object, Ref<T>& ref) {
    if (ref) return;
    if (T* c = object.GetComponent<T>()) ref = c->template SelfRef<T>();
}

// Requests destruction at the end of the frame (children first, OnDisable then OnDestroy).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys now; for the engine's own teardown and for tests.
void DestroyImmediate(GameObject* object);

}  // namespace Engine
