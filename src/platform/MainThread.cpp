#include "platform/MainThread.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {
struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::mutex handOverMutex;
    std::vector<std::pair<MainThread::HandOverId, std::function<void()>>> handOvers;
    MainThread::HandOverId nextHandOver = 1;
};
// Never destroyed: singletons with hand-overs of their own leave after static destruction.
State& S() {
    static State* s = new State;
    return *s;
}
std::atomic<uint64_t> g_runs{0};
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(S().mutex);
    S().queue.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(S().mutex);
        batch.swap(S().queue);
    }
    for (auto& work : batch) {
        ++g_runs;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread task failed: ") + e.what());
        }
    }
    HandOver();
}

uint64_t MainThread::RunCount() {
    return g_runs.load();
}

size_t MainThread::Pending() {
    std::lock_guard lock(S().mutex);
    return S().queue.size();
}

void MainThread::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(S().mutex);
        dropped.swap(S().queue);
    }
    // Destroyed outside the lock: a task's captures may post or clear in their destructors.
}

MainThread::HandOverId MainThread::AddHandOver(std::function<void()> handOver) {
    std::lock_guard lock(S().handOverMutex);
    HandOverId id = S().nextHandOver++;
    S().handOvers.emplace_back(id, std::move(handOver));
    return id;
}

void MainThread::RemoveHandOver(HandOverId id) {
    std::lock_guard lock(S().handOverMutex);
    std::erase_if(S().handOvers, [id](const auto& h) { return h.first == id; });
}

void MainThread::HandOver() {
    // Held while they run, so a hand-over is never called after RemoveHandOver returns.
    std::lock_guard lock(S().handOverMutex);
    for (auto& h : S().handOvers) {
        h.second();
    }
}

}  // namespace platform
