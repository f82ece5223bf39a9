#pragma once
// RegistrationList: the objects registered with a subsystem (bodies with the physics world, sources with the
// audio system), kept in the order they registered, with removal in constant time: a removed entry leaves a
// hole that walks skip, and the holes are squeezed out by a later Add once they make up a quarter of the
// list. So a scene of thousands of objects tears down in time proportional to its size, and the order of the
// survivors (which decides, say, the order bodies are stepped in) never changes.
//
// Removing during a walk is safe (the walk skips the hole); adding during a walk is not (as with a vector).
#include <cstddef>
#include <vector>

#include "engine/core/pointer_index.h"

namespace Engine {

template <class T>
class RegistrationList {
public:
    class Iterator {
    public:
        Iterator(T* const* at, T* const* end) : _at(at), _end(end) { Skip(); }
        T* operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return _at != o._at; }
        bool operator==(const Iterator& o) const { return _at == o._at; }

    private:
        void Skip() {
            while (_at != _end && !*_at) ++_at;
        }
        T* const* _at;
        T* const* _end;
    };

    // Adds item at the end (once: an item already in the list stays where it is).
    void Add(T* item) {
        if (!item || _index.Contains(item)) return;
        if (_holes > 16 && _holes * 4 > _items.size()) Compact();
        _index.Set(item, _items.size());
        _items.push_back(item);
    }
    // Whether item was in the list.
    bool Remove(T* item) {
        const size_t* at = _index.Find(item);
        if (!at) return false;
        _items[*at] = nullptr;
        _index.Erase(item);
        ++_holes;
        return true;
    }
    bool Contains(T* item) const { return _index.Contains(item); }
    size_t size() const { return _index.size(); }
    bool empty() const { return _index.empty(); }
    void clear() {
        _items.clear();
        _index.clear();
        _holes = 0;
    }
    // The items in order, as a plain list (for walks that may add).
    std::vector<T*> Snapshot() const {
        std::vector<T*> out;
        out.reserve(size());
        for (T* item : *this) out.push_back(item);
        return out;
    }

    Iterator begin() const { return Iterator(_items.data(), _items.data() + _items.size()); }
    Iterator end() const { return Iterator(_items.data() + _items.size(), _items.data() + _items.size()); }

private:
    void Compact() {
        size_t kept = 0;
        for (T* item : _items) {
            if (!item) continue;
            _index.Set(item, kept);
            _items[kept++] = item;
        }
        _items.resize(kept);
        _holes = 0;
    }

    std::vector<T*> _items;
    PointerIndex<T> _index;
    size_t _holes = 0;
};

}  // namespace Engine
