#pragma once
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// Where work that must not hold up a frame runs. On the desktop each runner is one thread; in
// the browser (no threads without special hosting) the frame loop steps every runner's due
// tasks within its budget. Tasks run one at a time, in due order; a task that throws is logged.
class TaskRunner {
public:
    virtual ~TaskRunner() = default;
    static std::unique_ptr<TaskRunner> Create(const char* name);

    virtual void Post(std::function<void()> task, std::chrono::milliseconds delay = {}) = 0;
    // Tasks queued or running.
    virtual size_t Pending() const = 0;
    // Returns once every task due now has run (the browser runs them here and now).
    virtual void Finish() = 0;
};

// Runs the due tasks of every cooperative runner until the budget is spent; a no-op where
// runners are threads. The frame loop calls it once a frame.
void StepCooperativeTasks(std::chrono::microseconds budget);

}  // namespace platform
