/*
 * Runs posted tasks one at a time on a thread of its own. Run queues a task under its due time and
 * wakes Loop, which sleeps until the earliest one is due. The queue, the running count and the
 * stop flag are shared under one mutex.
 */
#include "platform/vendor/TaskWorker.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace platform {

TaskWorker::TaskWorker(const char* name) : name_(name), thread_([this] { Loop(); }) {}

TaskWorker::~TaskWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TaskWorker::Run(std::function<void()> task, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(Clock::now() + delay, std::move(task));
    }
    wake_.notify_all();
}

size_t TaskWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size() + running_;
}

void TaskWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto due = tasks_.begin()->first;
        if (Clock::now() < due) {
            // Run's notify ends this wait too, so an earlier task posted meanwhile is seen at
            // once.
            wake_.wait_until(lock, due);
            continue;
        }
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        ++running_;
        // Unlocked while the task runs, so it may itself call Run or Pending.
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string(name_) + ": a task failed: " + e.what());
        }
        lock.lock();
        --running_;
    }
}

}  // namespace platform
