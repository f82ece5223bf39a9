#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace Engine {

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::shared_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->_scene = this;
    raw->_parent = nullptr;
    _roots.push_back(std::move(object));
    return raw;
}

std::shared_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [object](auto& r) { return r.get() == object; });
    if (it == _roots.end()) return nullptr;
    auto keep = *it;
    _roots.erase(it);
    keep->_scene = nullptr;
    return keep;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& r : _roots) {
        if (r->name == name && !r->IsDestroyed()) return r.get();
    }
    GameObject* found = nullptr;
    for (auto& r : _roots) {
        r->Walk([&](GameObject& o) {
            if (found) return false;
            if (o.name == name && !o.IsDestroyed()) found = &o;
            return !found;
        });
        if (found) break;
    }
    return found;
}

void Scene::DestroyAll() {
    while (!_roots.empty()) {
        auto last = _roots.back();
        Lifecycle::DestroyNow(last.get());
        // DestroyNow detaches the root; guard against a root that was already marked destroyed.
        if (!_roots.empty() && _roots.back() == last) _roots.pop_back();
    }
}

}  // namespace Engine
