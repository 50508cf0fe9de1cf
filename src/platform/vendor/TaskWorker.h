#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

// One worker thread that runs tasks after a delay, in due order. The stand-in SDKs run their
// continuations here, as the real SDKs run theirs on their own threads. The destructor drops
// tasks not yet due and joins.
class TaskWorker {
public:
    explicit TaskWorker(const char* name);
    ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    void Run(std::function<void()> task, std::chrono::milliseconds delay = {});
    // Tasks queued or running.
    size_t Pending() const;

private:
    void Loop();
    using Clock = std::chrono::steady_clock;
    const char* name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    size_t running_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform
