#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "platform/TaskRunner.h"

namespace platform {

// Runs tasks after a delay, in due order. The stand-in SDKs run their continuations here, as
// the real SDKs run theirs on their own threads. The destructor drops tasks not yet due.
class TaskWorker {
public:
    explicit TaskWorker(const char* name) : runner_(TaskRunner::Create(name)) {}
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    void Run(std::function<void()> task, std::chrono::milliseconds delay = {}) {
        runner_->Post(std::move(task), delay);
    }
    // Tasks queued or running.
    size_t Pending() const { return runner_->Pending(); }

private:
    std::unique_ptr<TaskRunner> runner_;
};

}  // namespace platform
