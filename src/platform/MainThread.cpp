#include "platform/MainThread.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        batch.swap(Queue());
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread task failed: ") + e.what());
        }
    }
}

size_t MainThread::Pending() {
    std::lock_guard lock(Mutex());
    return Queue().size();
}

void MainThread::Clear() {
    std::lock_guard lock(Mutex());
    Queue().clear();
}

}  // namespace platform
