// The browser's task runners: no threads, so the frame loop runs what is due, a slice a frame.
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/TaskRunner.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class CooperativeTaskRunner;
std::vector<CooperativeTaskRunner*>& Runners() {
    static std::vector<CooperativeTaskRunner*> runners;
    return runners;
}

class CooperativeTaskRunner : public TaskRunner {
public:
    explicit CooperativeTaskRunner(const char* name) : name_(name) { Runners().push_back(this); }
    ~CooperativeTaskRunner() override { std::erase(Runners(), this); }

    void Post(std::function<void()> task, std::chrono::milliseconds delay) override {
        // Same due time: first posted, first run (multimap keeps insertion order).
        tasks_.emplace(Clock::now() + delay, std::move(task));
    }
    size_t Pending() const override { return tasks_.size() + running_; }
    void Finish() override {
        const auto now = Clock::now();
        while (!tasks_.empty() && tasks_.begin()->first <= now) {
            RunFirst();
        }
    }

    // Runs the first task if it is due; false when nothing is.
    bool StepOne(Clock::time_point now) {
        if (tasks_.empty() || tasks_.begin()->first > now) {
            return false;
        }
        RunFirst();
        return true;
    }

private:
    void RunFirst() {
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        ++running_;
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string(name_) + ": a task failed: " + e.what());
        }
        --running_;
    }

    const char* name_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    size_t running_ = 0;
};

}  // namespace

std::unique_ptr<TaskRunner> TaskRunner::Create(const char* name) {
    return std::make_unique<CooperativeTaskRunner>(name);
}

void StepCooperativeTasks(std::chrono::microseconds budget) {
    const auto start = Clock::now();
    // Round robin, one task per runner per pass, so no runner starves the others. A task may
    // create or destroy runners: the list is copied and re-checked.
    bool ran = true;
    while (ran && Clock::now() - start < budget) {
        ran = false;
        const auto runners = Runners();
        for (auto* r : runners) {
            if (std::find(Runners().begin(), Runners().end(), r) == Runners().end()) {
                continue;
            }
            ran |= r->StepOne(Clock::now());
            if (Clock::now() - start >= budget) {
                break;
            }
        }
    }
}

}  // namespace platform
