/*
 * Keeps the object tree and each object's component list consistent as they change. A parent's
 * child list, or the scene for a root, holds the owning shared pointer, while _parent and _scene
 * are plain back pointers. Component and activity changes are stored here first and then handed to
 * Lifecycle, which runs the hooks. Those hooks can change the tree again, so the walks that reach
 * them iterate over copies. A global version counter lets caches elsewhere notice changes.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {
namespace {
uint64_t g_nextInstanceId = 1;
uint64_t g_treeVersion = 1;
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), _transform(*this), _instanceId(g_nextInstanceId++) {}

// Its components go with it, so anything holding pointers into the tree must look again.
GameObject::~GameObject() { TreeChanged(); }

uint64_t GameObject::TreeVersion() { return g_treeVersion; }

void GameObject::TreeChanged() { ++g_treeVersion; }

void GameObject::ComponentsChanged() {
    // Lookup entries hold raw component pointers, so they must go before anyone asks again; the
    // next GetComponent rebuilds its entry.
    _lookups.clear();
    TreeChanged();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (!parent) return CreateIn(SceneManager::ActiveScene(), std::move(name));
    auto obj = std::make_shared<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    raw->_parent = parent;
    parent->_children.push_back(std::move(obj));
    // Copied directly, with no hooks to run, because the new object has no components yet.
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    return raw;
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    return scene.AddRoot(std::make_shared<GameObject>(std::move(name)));
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

// Each step searches direct children only and takes the first match, without backtracking. For
// "Panel/Title", the first part is "Panel", start becomes 6, and "Title" is then sought below it.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : current->_children) {
            if (c->name == part && !c->_destroyed) {
                next = c.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current);
}

size_t GameObject::siblingIndex() const {
    if (!_parent) return 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i) {
        if (_parent->_children[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    for (GameObject* p = newParent; p; p = p->_parent) {
        if (p == this) return;  // would make a cycle
    }
    // World values and the scene are read while the old ancestors are still linked, since scene()
    // climbs _parent.
    Vec3 worldPos = _transform.position();
    float worldRot = _transform.rotation();
    Vec3 worldScale = _transform.lossyScale();
    Scene* ownerScene = scene();

    std::shared_ptr<GameObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        // Taken before the erase, which could otherwise drop the last owner and destroy this
        // object mid-call.
        self = *it;
        siblings.erase(it);
    } else if (_scene) {
        self = _scene->DetachRoot(this);
    } else {
        self = shared_from_this();
    }
    _parent = newParent;
    TreeChanged();
    if (newParent) {
        _scene = nullptr;
        newParent->_children.push_back(std::move(self));
    } else {
        (ownerScene ? *ownerScene : SceneManager::ActiveScene()).AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->_transform.lossyScale() : Vec3::One();
        // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. A zero
        // parent scale keeps the world value instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _transform.SetLocalScale(
            {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
    }
    UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    TreeChanged();
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    // Relies on the parent's flag being current already, which is why updates run from the top
    // down.
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy) && !_destroyed;
    bool changed = now != _activeInHierarchy;
    _activeInHierarchy = now;
    if (changed) {
        TreeChanged();
        // Copy: hooks may add components.
        auto comps = _components;
        for (auto& c : comps) {
            if (c->_destroyed) continue;
            if (now) {
                Lifecycle::OnActivated(c.get());
            } else {
                Lifecycle::OnDeactivated(c.get());
            }
            if (_activeInHierarchy != now) return;  // a hook flipped us again; that call finished the job
        }
    }
    // Visited even when this object's own state is unchanged; the copy keeps the loop valid if a
    // hook reparents or removes a child.
    auto kids = _children;
    for (auto& child : kids) child->UpdateActiveInHierarchy();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    // Must precede OnAttached, which can run Awake at once, and Awake may look up the new
    // component.
    ComponentsChanged();
    Lifecycle::OnAttached(raw);
}

void GameObject::Walk(const std::function<bool(GameObject&)>& visit) const {
    if (!visit(const_cast<GameObject&>(*this))) return;
    auto kids = _children;
    for (auto& c : kids) c->Walk(visit);
}

void Destroy(GameObject* object) {
    // Only queued here; the hooks run in ProcessDestroyQueue, and a second request is ignored.
    if (object) Lifecycle::RequestDestroy(object);
}
void Destroy(Component* component) {
    if (component) Lifecycle::RequestDestroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) Lifecycle::DestroyNow(object);
}

}  // namespace Engine
