/*
 * Checks the background task runner and the number-to-text conversions. Tasks are posted with an
 * optional delay and run on another thread, so what they touch is guarded by a mutex or atomic.
 * Finish waits for tasks already due and leaves later ones pending; destroying the runner drops
 * those.
 */
#include "platform/TaskRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/CharConv.h"

using namespace std::chrono_literals;

namespace {

// The desktop runner: due order, Finish waits for what is due, a failing task is survived.
TEST(TaskRunner, RunsTasksInDueOrderAndFinishWaitsForTheDueOnes) {
    auto runner = platform::TaskRunner::Create("test");
    std::mutex m;
    std::vector<int> order;
    // The number is captured by value because it is gone once note returns; the mutex and list
    // outlive the runner's tasks.
    auto note = [&](int n) {
        return [&, n] {
            std::lock_guard lock(m);
            order.push_back(n);
        };
    };
    // Posted out of order on purpose: 3 comes first but is due last. The throwing task sits ahead
    // of 1, which must run all the same.
    runner->Post(note(3), 60ms);
    runner->Post([] { throw std::runtime_error("boom"); });
    runner->Post(note(1));
    runner->Post(note(2), 20ms);
    runner->Finish();  // only the ones due now
    {
        std::lock_guard lock(m);
        EXPECT_EQ(order, std::vector<int>({1}));
    }
    // Longer than both delays, so 2 and 3 are due when Finish is called again.
    std::this_thread::sleep_for(120ms);
    runner->Finish();
    std::lock_guard lock(m);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(runner->Pending(), 0u);
}

TEST(TaskRunner, DestroyingDropsTasksNotYetDue) {
    std::atomic<int> ran = 0;
    {
        auto runner = platform::TaskRunner::Create("test");
        runner->Post([&] { ++ran; });
        runner->Post([&] { ++ran; }, 10s);
        runner->Finish();
        EXPECT_EQ(runner->Pending(), 1u);
    }
    // Read after the runner is gone: the task due in ten seconds was neither run nor waited for.
    EXPECT_EQ(ran, 1);
}

// The shortest text reads back as the same value, in both directions.
TEST(CharConv, ShortestTextRoundTrips) {
    for (double v : {0.1, 1.0 / 3, 1e-7, 123456789.0, -2.5, 1e300}) {
        char buf[64];
        // The text is not null-terminated; r.ptr marks its end.
        auto r = platform::ToChars(buf, buf + sizeof buf, v);
        double back = 0;
        auto p = platform::FromChars(buf, r.ptr, back);
        EXPECT_EQ(p.ec, std::errc());
        EXPECT_EQ(back, v) << std::string(buf, r.ptr);
    }
    float f = 0;
    const char* text = "+1";
    EXPECT_NE(platform::FromChars(text, text + 2, f).ec, std::errc()) << "a sign is not a number";
}

}  // namespace
