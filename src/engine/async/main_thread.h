#pragma once
// MainThread::Post hands work from another thread (the ads SDK, a remote fetch) to the game: the function
// runs on the main thread at the next frame, after Update. It is the only thread-safe entry into the game.
#include <functional>
#include <thread>

namespace Engine {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; called by the frame loop.
    static void Drain();
    static bool IsMainThread();
    // Records the calling thread as the main thread (the application does this at start).
    static void MarkCurrentAsMain();
    static size_t PendingCount();
};

}  // namespace Engine
