#pragma once
// Event<Args...>: a list of listeners invoked in order. Listeners bound by content (a scene file wiring a
// relay to a method) run before listeners added by code, and RemoveAllListeners drops both kinds.
// Listeners may add or remove listeners while the event is being invoked; changes apply to the next Invoke.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId AddListener(Handler handler) { return Add(std::move(handler), false); }
    // Used by the content loader for bindings written in scene files.
    ListenerId AddBoundListener(Handler handler) { return Add(std::move(handler), true); }

    void RemoveListener(ListenerId id) {
        auto& list = Mutable();
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; }),
                   list.end());
    }
    void RemoveAllListeners() { Mutable().clear(); }

    void Invoke(Args... args) const {
        if (!_listeners) return;
        // Hold the current list so listeners can change the event while it runs.
        auto snapshot = _listeners;
        for (const auto& l : *snapshot) {
            if (l.bound) l.handler(args...);
        }
        for (const auto& l : *snapshot) {
            if (!l.bound) l.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }
    size_t BoundListenerCount() const {
        return _listeners ? std::count_if(_listeners->begin(), _listeners->end(), [](auto& l) { return l.bound; })
                          : 0;
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
        bool bound;
    };
    ListenerId Add(Handler handler, bool bound) {
        ListenerId id = ++_nextId;
        Mutable().push_back({id, std::move(handler), bound});
        return id;
    }
    // Copy-on-write: a running Invoke keeps the list it started with.
    std::vector<Listener>& Mutable() {
        if (!_listeners) {
            _listeners = std::make_shared<std::vector<Listener>>();
        } else if (_listeners.use_count() > 1) {
            _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
        }
        return *_listeners;
    }

    std::shared_ptr<std::vector<Listener>> _listeners;
    ListenerId _nextId = 0;
};

}  // namespace Engine
