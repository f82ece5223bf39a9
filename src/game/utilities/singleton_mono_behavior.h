#pragma once
// Base of scene components of which one live instance per type is reachable from everywhere through
// Instance(). A second one created while the first lives removes its own object; a destroyed instance
// counts as absent, so the component of a newly loaded scene takes over once the old scene is gone.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Vantor::Utilities {

template <class T>
class SingletonMonoBehavior : public Engine::Component {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    // Subclasses that extend Awake call this first and stop when it returns false.
    void Awake() override { RegisterInstance(); }

    bool RegisterInstance() {
        if (T* live = _instance.Get(); live && live != this) {
            Engine::Destroy(&gameObject());
            return false;
        }
        _instance = SelfRef<T>();
        return true;
    }
    bool IsRegisteredInstance() const { return _instance.Get() == this; }

    static inline Engine::Ref<T> _instance;
};

}  // namespace Vantor::Utilities
