#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace Engine {

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(rootCount());
    for (auto& r : _roots) {
        if (r) out.push_back(r.get());
    }
    return out;
}

void Scene::Compact() {
    size_t kept = 0;
    for (auto& r : _roots) {
        if (!r) continue;
        _rootIndex[r.get()] = kept;
        _roots[kept++] = std::move(r);
    }
    _roots.resize(kept);
    _holes = 0;
}

void Scene::TrimHoles() {
    while (!_roots.empty() && !_roots.back()) {
        _roots.pop_back();
        --_holes;
    }
}

GameObject* Scene::AddRoot(std::shared_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->_scene = this;
    raw->_parent = nullptr;
    if (_rootIndex.count(raw)) return raw;
    if (_holes > 16 && _holes * 4 > _roots.size()) Compact();
    _rootIndex[raw] = _roots.size();
    _roots.push_back(std::move(object));
    return raw;
}

std::shared_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    auto it = _rootIndex.find(object);
    if (it == _rootIndex.end()) return nullptr;
    auto keep = std::move(_roots[it->second]);
    _roots[it->second] = nullptr;
    _rootIndex.erase(it);
    ++_holes;
    TrimHoles();
    keep->_scene = nullptr;
    return keep;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& r : _roots) {
        if (r && r->name == name && !r->IsDestroyed()) return r.get();
    }
    GameObject* found = nullptr;
    for (auto& r : _roots) {
        if (!r) continue;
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
        if (!_roots.empty() && _roots.back() == last) {
            _rootIndex.erase(last.get());
            _roots.pop_back();
            TrimHoles();
        }
    }
}

}  // namespace Engine
