#pragma once
// LevelControls: how the level controller hooks its commands to the on-screen control buttons without
// knowing their type. The buttons are a UI widget; ui registers the binder that finds one on a control's
// object and hands its press, release and click to the level.
#include <functional>

namespace Engine {
class GameObject;
}

namespace GamePlay {

class LevelControls {
public:
    struct Handlers {
        std::function<void()> onPress;    // the pointer came onto the control (held directions start)
        std::function<void()> onRelease;  // the pointer left it (held directions end)
        std::function<void()> onClick;    // the control was pressed (jump, switch)
    };
    // Hooks the handlers to the control on this object; false when the object holds no control.
    using Binder = std::function<bool(Engine::GameObject& control, Handlers handlers)>;
    // Whether the object holds a control (checked when a level is loaded).
    using Probe = std::function<bool(const Engine::GameObject& control)>;

    static void SetBinder(Binder binder, Probe probe) {
        Stored() = std::move(binder);
        StoredProbe() = std::move(probe);
    }
    // True when no binder is registered (nothing to check against).
    static bool IsControl(const Engine::GameObject& control) {
        const Probe& probe = StoredProbe();
        return !probe || probe(control);
    }
    // False when no binder is registered or the object holds no control.
    static bool Bind(Engine::GameObject& control, Handlers handlers) {
        const Binder& binder = Stored();
        return binder && binder(control, std::move(handlers));
    }

private:
    static Binder& Stored() {
        static Binder binder;
        return binder;
    }
    static Probe& StoredProbe() {
        static Probe probe;
        return probe;
    }
};

}  // namespace GamePlay
