/*
 * Runs posted tasks on one thread per runner, from a multimap keyed by due time, where equal times
 * keep their posting order. One mutex guards the queue, the running count and the stop flag; it is
 * released while a task runs, so a task may itself post. wake_ tells the worker that the queue or
 * the flag changed, and idle_ tells Finish to look again.
 */
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/TaskRunner.h"

namespace platform {
namespace {

// One worker thread. The destructor drops tasks not yet due and joins.
class ThreadTaskRunner : public TaskRunner {
public:
    explicit ThreadTaskRunner(const char* name) : name_(name), thread_([this] { Loop(); }) {}
    ~ThreadTaskRunner() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // A task that is already running completes before the join returns.
        thread_.join();
    }

    void Post(std::function<void()> task, std::chrono::milliseconds delay) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.emplace(Clock::now() + delay, std::move(task));
        }
        wake_.notify_all();
    }

    size_t Pending() const override {
        std::lock_guard lock(mutex_);
        return tasks_.size() + running_;
    }

    void Finish() override {
        std::unique_lock lock(mutex_);
        // The time is read once, so a task due 50 ms from now does not hold the caller, even if it
        // falls due during the wait. A task must not call this on its own runner: its running
        // count would keep the wait going.
        const auto now = Clock::now();
        idle_.wait(lock, [&] {
            return stop_ || (running_ == 0 && (tasks_.empty() || tasks_.begin()->first > now));
        });
    }

private:
    using Clock = std::chrono::steady_clock;
    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (tasks_.empty()) {
                idle_.notify_all();
                wake_.wait(lock);
                continue;
            }
            auto due = tasks_.begin()->first;
            if (Clock::now() < due) {
                idle_.notify_all();
                // Post also wakes this wait, so a new task with an earlier due time is not held up
                // by the old one.
                wake_.wait_until(lock, due);
                continue;
            }
            auto task = std::move(tasks_.begin()->second);
            tasks_.erase(tasks_.begin());
            // Counted before the lock is released, so Pending and Finish don't miss a task that is
            // in neither the queue nor the count.
            ++running_;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                Log::Error(std::string(name_) + ": a task failed: " + e.what());
            }
            lock.lock();
            --running_;
        }
        idle_.notify_all();
    }

    const char* name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    size_t running_ = 0;
    bool stop_ = false;
    // Declared last, so that the members Loop uses are initialized before the thread starts.
    std::thread thread_;
};

}  // namespace

std::unique_ptr<TaskRunner> TaskRunner::Create(const char* name) {
    return std::make_unique<ThreadTaskRunner>(name);
}

void StepCooperativeTasks(std::chrono::microseconds) {}

}  // namespace platform
