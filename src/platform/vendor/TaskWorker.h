#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

// One worker thread that runs tasks after a delay, in due order. The stand-in SDKs run their
// continuations here, as the real SDKs run theirs on their own threads. The destructor drops
// tasks not yet due and joins; when the last owner of an SDK lets go inside one of its own
// tasks, the thread is let go instead and ends after that task.
class TaskWorker {
public:
    explicit TaskWorker(const char* name);
    ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    void Run(std::function<void()> task, std::chrono::milliseconds delay = {});
    // Tasks queued or running.
    size_t Pending() const;
    // True on any stand-in SDK worker thread.
    static bool OnWorkerThread();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace platform
