#pragma once
// PointerIndex: where each registered object sits in its registry's list (object pointer -> position), for
// the registries that must drop one object in constant time. One flat table of slots rather than a hash map
// with a heap block per entry: registering and leaving allocate nothing, and a lookup reads one or two
// neighbouring slots, so tearing down thousands of objects does not chase thousands of scattered blocks.
//
// Open addressing with linear probing; an erase shifts the entries after it back, so there are no
// tombstones and the table never needs cleaning. It grows to stay at most half full and never shrinks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

template <class T>
class PointerIndex {
public:
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    void clear() {
        _slots.clear();
        _size = 0;
    }

    // The position stored for key, or null.
    const size_t* Find(const T* key) const {
        if (_slots.empty() || !key) return nullptr;
        for (size_t i = Home(key);; i = Next(i)) {
            if (_slots[i].key == key) return &_slots[i].value;
            if (!_slots[i].key) return nullptr;
        }
    }
    bool Contains(const T* key) const { return Find(key) != nullptr; }

    // Stores key's position, replacing what was there. key must not be null.
    void Set(const T* key, size_t value) {
        if ((_size + 1) * 2 > _slots.size()) Grow();
        size_t i = Home(key);
        while (_slots[i].key && _slots[i].key != key) i = Next(i);
        if (!_slots[i].key) ++_size;
        _slots[i] = {key, value};
    }

    // Whether key was there.
    bool Erase(const T* key) {
        if (_slots.empty() || !key) return false;
        size_t hole = Home(key);
        while (_slots[hole].key != key) {
            if (!_slots[hole].key) return false;
            hole = Next(hole);
        }
        // Entries after the hole that would no longer be found past it move back into it.
        for (size_t i = Next(hole); _slots[i].key; i = Next(i)) {
            const size_t home = Home(_slots[i].key);
            const bool reachable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
            if (reachable) {
                _slots[hole] = _slots[i];
                hole = i;
            }
        }
        _slots[hole] = {};
        --_size;
        return true;
    }

private:
    struct Slot {
        const T* key = nullptr;
        size_t value = 0;
    };

    size_t Home(const T* key) const {
        // Fibonacci hashing of the address: objects are allocated on 16-byte steps, so the low bits say little.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> _shift);
    }
    size_t Next(size_t i) const { return (i + 1) & (_slots.size() - 1); }

    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        const size_t capacity = old.empty() ? 16 : old.size() * 2;
        _slots.assign(capacity, Slot{});
        _shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --_shift;
        _size = 0;
        for (const Slot& s : old) {
            if (s.key) Set(s.key, s.value);
        }
    }

    std::vector<Slot> _slots;  // a power of two in size
    size_t _size = 0;
    unsigned _shift = 64;
};

}  // namespace Engine
