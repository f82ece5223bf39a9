/*
 * Collects functions posted by any thread in a mutex-guarded list, which Drain empties and runs in
 * posting order.
 */
#include "engine/async/main_thread.h"

#include <mutex>
#include <vector>

namespace Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        // Swapped out so the work runs without the lock: a function may itself call Post without
        // deadlock, and what it posts waits for the next Drain.
        work.swap(g_queue);
    }
    for (auto& w : work) w();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainId; }
void MainThread::MarkCurrentAsMain() { g_mainId = std::this_thread::get_id(); }

size_t MainThread::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

}  // namespace Engine
