#include "platform/vendor/TaskWorker.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {
thread_local bool t_onWorker = false;
using Clock = std::chrono::steady_clock;
}  // namespace

struct TaskWorker::State {
    const char* name;
    std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> tasks;
    size_t running = 0;
    bool stop = false;
};

namespace {
// Owns its state, so it stays valid even when the worker object dies inside a task.
void Loop(std::shared_ptr<TaskWorker::State> s) {
    t_onWorker = true;
    std::unique_lock lock(s->mutex);
    while (!s->stop) {
        if (s->tasks.empty()) {
            s->wake.wait(lock);
            continue;
        }
        auto due = s->tasks.begin()->first;
        if (Clock::now() < due) {
            s->wake.wait_until(lock, due);
            continue;
        }
        auto task = std::move(s->tasks.begin()->second);
        s->tasks.erase(s->tasks.begin());
        ++s->running;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string(s->name) + ": a task failed: " + e.what());
        }
        task = nullptr;  // its captures go here, still outside the lock
        lock.lock();
        --s->running;
    }
}
}  // namespace

TaskWorker::TaskWorker(const char* name) : state_(std::make_shared<State>()) {
    state_->name = name;
    thread_ = std::thread(Loop, state_);
}

TaskWorker::~TaskWorker() {
    std::multimap<Clock::time_point, std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        dropped.swap(state_->tasks);
    }
    state_->wake.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void TaskWorker::Run(std::function<void()> task, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.emplace(Clock::now() + delay, std::move(task));
    }
    state_->wake.notify_all();
}

size_t TaskWorker::Pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->tasks.size() + state_->running;
}

bool TaskWorker::OnWorkerThread() {
    return t_onWorker;
}

}  // namespace platform
