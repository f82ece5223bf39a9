/*
 * Runs queued jobs one at a time on a single thread. Post queues a job under the mutex and wakes
 * Run, which takes the front job and runs it with the lock released, so other threads can keep
 * posting meanwhile. WaitIdle sleeps until the queue is empty and no job is running.
 */
#include "engine/audio/sound_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Engine {
namespace {

class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _jobs.clear();
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            _jobs.push_back(std::move(job));
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            _busy = true;
            lock.unlock();
            job();
            // Destroys the job's captures while the lock is released and _busy is still set: a
            // capture whose destructor posts a job cannot deadlock, and WaitIdle returns only
            // after the captures are gone.
            job = nullptr;
            lock.lock();
            _busy = false;
            if (_jobs.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

Worker& W() {
    static Worker worker;
    return worker;
}

}  // namespace

void SoundWorker::Post(std::function<void()> job) { W().Post(std::move(job)); }
void SoundWorker::WaitIdle() { W().WaitIdle(); }

}  // namespace Engine
