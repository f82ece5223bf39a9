#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace Engine {
namespace {

void Prefetch(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
}

// A root a few places ahead of the one being destroyed, asked for in stages: first the object itself, then
// (once its lines have had time to arrive) its components and children, then its children's components.
// Only the first few of each: a root with hundreds of children is destroyed long enough for them to arrive.
constexpr size_t FIRST = 8;

void PrefetchRoot(const GameObject* root, int stage) {
    if (!root) return;
    if (stage == 0) {
        Prefetch(reinterpret_cast<const char*>(root) - 64, sizeof(GameObject) + 64);  // with its control block
        return;
    }
    auto components = [](const GameObject& o) {
        const auto& list = o.components();
        for (size_t i = 0; i < std::min(list.size(), FIRST); ++i)
            Prefetch(reinterpret_cast<const char*>(list[i].get()) - 64, 320);
    };
    if (stage == 1) {
        components(*root);
        for (size_t i = 0; i < std::min(root->childCount(), FIRST); ++i) Prefetch(root->GetChild(i), sizeof(GameObject));
        return;
    }
    for (size_t i = 0; i < std::min(root->childCount(), FIRST); ++i) components(*root->GetChild(i));
}

}  // namespace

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
        _rootIndex.Set(r.get(), kept);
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
    if (_rootIndex.Contains(raw)) return raw;
    if (_holes > 16 && _holes * 4 > _roots.size()) Compact();
    _rootIndex.Set(raw, _roots.size());
    _roots.push_back(std::move(object));
    return raw;
}

std::shared_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    const size_t* at = _rootIndex.Find(object);
    if (!at) return nullptr;
    auto keep = std::move(_roots[*at]);
    _roots[*at] = nullptr;
    _rootIndex.Erase(object);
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
    // Destroying a large scene waits on memory: every object, component and child is first touched as it is
    // destroyed, and a few thousand of them no longer fit the caches. So the roots next in line are asked for
    // a few places ahead (a hint only: nothing is read from an object that might be gone).
    constexpr size_t AHEAD[3] = {18, 12, 6};
    while (!_roots.empty()) {
        for (int stage = 0; stage < 3; ++stage) {
            if (_roots.size() > AHEAD[stage]) PrefetchRoot(_roots[_roots.size() - 1 - AHEAD[stage]].get(), stage);
        }
        auto last = _roots.back();
        Lifecycle::DestroyNow(last.get());
        // DestroyNow detaches the root; guard against a root that was already marked destroyed.
        if (!_roots.empty() && _roots.back() == last) {
            _rootIndex.Erase(last.get());
            _roots.pop_back();
            TrimHoles();
        }
    }
}

}  // namespace Engine
