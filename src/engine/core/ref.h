#pragma once
// Ref<T>: a weak handle to an engine object or component. It reads as empty once its target has been
// destroyed (at the end of the frame in which Destroy was called), so game code never holds a dangling
// pointer and never keeps an object alive by accident.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : _target(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _target(other.Weak()) {}

    // The target, or nullptr once destroyed. The pointer stays valid until the end of the current frame.
    T* Get() const { return _target.lock().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !_target.expired(); }
    bool IsEmpty() const { return _target.expired(); }
    void Reset() { _target.reset(); }

    const std::weak_ptr<T>& Weak() const { return _target; }

    template <class U>
    bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return IsEmpty(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::weak_ptr<T> _target;
};

}  // namespace Engine
