#pragma once
// SdkEvent: an event the ads SDK raises on its own threads. Listeners may be added and removed from any
// thread while it is being raised; a raise calls the listeners registered when it began, outside the lock,
// so a listener may add or remove listeners (a removed one can still receive that one raise). Listeners run
// on the raising thread: game code hands its work to the main thread (MainThread::Post) from there.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class SdkEvent {
public:
    using Listener = std::function<void(Args...)>;

    SdkEvent() = default;
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        std::lock_guard lock(_mutex);
        const int id = _nextId++;
        _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() {
        std::lock_guard lock(_mutex);
        _listeners.clear();
    }
    size_t ListenerCount() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Listener>> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot.reserve(_listeners.size());
            for (const Entry& e : _listeners) snapshot.push_back(e.listener);
        }
        for (const auto& listener : snapshot) (*listener)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

}  // namespace Engine
