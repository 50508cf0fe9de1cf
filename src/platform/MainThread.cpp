#include "platform/MainThread.h"

#include <atomic>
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
std::atomic<uint64_t> g_runs{0};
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
        ++g_runs;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread task failed: ") + e.what());
        }
    }
}

uint64_t MainThread::RunCount() {
    return g_runs.load();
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
