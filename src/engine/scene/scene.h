#pragma once
// Scene: the set of root objects loaded together ("Menu", "Level 12", the boot scene). It owns its roots;
// the persistent scene holds the objects that survive every load.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/pointer_index.h"

namespace Engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    std::vector<GameObject*> roots() const;
    size_t rootCount() const { return _roots.size() - _holes; }

    GameObject* AddRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> DetachRoot(GameObject* object);
    // First object with this name among the roots and, failing that, anywhere below them.
    GameObject* Find(const std::string& name) const;

    // Destroys every object now (OnDisable and OnDestroy run).
    void DestroyAll();

private:
    void Compact();
    void TrimHoles();

    std::string _name;
    // In the order they were added; a detached root leaves a hole (null) until a later AddRoot squeezes the
    // holes out, so detaching costs O(1) however many roots there are. The last entry is never a hole.
    std::vector<std::shared_ptr<GameObject>> _roots;
    PointerIndex<GameObject> _rootIndex;
    size_t _holes = 0;
};

}  // namespace Engine
