#pragma once
// The ids visible while one file (a scene or a prefab instance) is being built, and the work that waits
// until every object of the load exists.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/field_codec.h"

namespace Engine {

class Scene;

class LoadScope {
public:
    using Deferred = std::vector<std::pair<ReadContext, std::function<void(const ReadContext&)>>>;
    LoadScope(LoadScope* parent, Deferred* deferred) : _parent(parent), _deferred(deferred) {}

    GameObject* Lookup(const std::string& id) const {
        for (const LoadScope* s = this; s; s = s->_parent) {
            if (auto it = s->_ids.find(id); it != s->_ids.end()) return it->second;
        }
        return nullptr;
    }
    bool Declare(const std::string& id, GameObject* object) { return _ids.emplace(id, object).second; }
    void Defer(const ReadContext& ctx, std::function<void(const ReadContext&)> fn) {
        _deferred->emplace_back(ctx, std::move(fn));
    }

private:
    LoadScope* _parent;
    Deferred* _deferred;
    std::map<std::string, GameObject*> _ids;
};

}  // namespace Engine
