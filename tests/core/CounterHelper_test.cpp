/*
 * Steps a test host through frames and checks when, and in what order, actions queued on
 * CounterHelper run. The queued lambdas write to the fixture's list or to locals by reference, so
 * the order of entries is the order of running, and whatever they refer to has to outlive the
 * queue entry. Later tests set the queue beside a component's own OnFrame and CallLater, then
 * destroy the queue or change scenes under it.
 */
#include <gtest/gtest.h>

#include "core/CounterHelper.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "support/TestHost.h"

namespace {

// Notes its OnFrame in a shared list.
class FrameProbe : public platform::Component {
public:
    // Shared by all probes and null by default, which keeps OnFrame silent. A test that sets it
    // has to clear it again, because the list belongs to a fixture that dies with the test.
    static inline std::vector<std::string>* log = nullptr;
    static void Describe(platform::FieldTable<FrameProbe>&) {}
    void OnFrame() override {
        if (log) {
            log->push_back("probe frame");
        }
    }
};

class CounterHelperTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
    }
    // Asks for the instance on each call, so after the queue's object is destroyed the next call
    // yields a new queue instead of a stale pointer.
    CounterHelper& Queue() { return *CounterHelper::Instance(); }
    std::vector<std::string> ran;
};

TEST_F(CounterHelperTest, DueActionsRunByTimeThenQueuingOrder) {
    Queue().QueueAction(1.0f, [&] { ran.push_back("long"); });
    Queue().QueueAction(0.5f, [&] { ran.push_back("short"); });
    Queue().QueueAction(0.5f, [&] { ran.push_back("short2"); });
    host->StepSeconds(1.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"short", "short2", "long"}));
}

TEST_F(CounterHelperTest, ZeroDelayQueuedFromAnActionRunsInTheSamePass) {
    host->StepFrames(1);
    Queue().QueueAction(0.0f, [&] {
        ran.push_back("first");
        // Queued while "second" is already waiting with the same zero delay, so it lands behind
        // it, yet still within the frame being stepped.
        Queue().QueueAction(0.0f, [&] { ran.push_back("nested"); });
    });
    Queue().QueueAction(0.0f, [&] { ran.push_back("second"); });
    const uint64_t frame = platform::Clock::frameCount;
    host->StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "nested"}));
    EXPECT_EQ(platform::Clock::frameCount, frame + 1);
}

TEST_F(CounterHelperTest, LoopCountsRunThatManyTimesAndDriftFromFrameTime) {
    std::vector<float> times;
    Queue().QueueAction(
        1.0f, [&] { times.push_back(platform::Clock::gameTime); }, 3);
    // Five seconds would leave room for a fourth run if the count of 3 were not kept.
    host->StepSeconds(5);
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) {
        // A repeat can only run on a frame, so a gap may miss 1 s by up to 1/60 s; the 1e-4 covers
        // float rounding.
        EXPECT_NEAR(times[i] - times[i - 1], 1.0f, 1.0f / 60 + 1e-4);
    }
    EXPECT_EQ(Queue().PendingCount(), 0u);
}

TEST_F(CounterHelperTest, NonPositiveLoopCountRepeatsWithoutEnd) {
    for (int loop : {0, -3}) {
        // Lives for one round only while the endless entry keeps a reference to it, so the host
        // has to go before the round ends.
        int runs = 0;
        Queue().QueueAction(
            0.25f, [&] { ++runs; }, loop);
        host->StepSeconds(2.1f);
        // Exact quarter seconds would give eight runs by 2.0 s. Losing up to a frame each time,
        // 8/60 or about 0.13 s, can push the eighth past 2.1 s, so seven is the floor.
        EXPECT_GE(runs, 7) << "loop " << loop;
        EXPECT_EQ(Queue().PendingCount(), 1u);
        host->StepFrames(1);
        host.reset();  // the endless entry ends with the run
        StartEmpty();
    }
}

TEST_F(CounterHelperTest, FailingActionIsLoggedAndTheQueueGoesOn) {
    Queue().QueueAction(0.1f, [] { throw std::runtime_error("boom"); });
    Queue().QueueAction(0.1f, [&] { ran.push_back("after"); });
    host->StepSeconds(0.2f);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(platform::Log::ContainsError("boom"));
}

TEST_F(CounterHelperTest, NotANumberDelayHoldsBackTheQueue) {
    Queue().QueueAction(std::nanf(""), [&] { ran.push_back("nan"); });
    Queue().QueueAction(0.1f, [&] { ran.push_back("behind"); });
    host->StepSeconds(1);
    // The later entry sorts behind the never-due one, and the queue only looks at its head.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Queue().PendingCount(), 2u);
}

// The queue is a lane of the world's scheduler that runs from its own OnFrame: an action comes
// before the OnFrame of a component made after the queue, a delayed call after every OnFrame.
TEST_F(CounterHelperTest, RunsAtItsOwnPlaceInTheFrameOnTheWorldsClock) {
    RegisterTestComponent<FrameProbe>("TestFrameProbe");
    // Called only to create the queue before the probe, which puts its OnFrame first.
    Queue();
    auto* probe = host->world().CreateObject("probe")->AddComponent<FrameProbe>();
    FrameProbe::log = &ran;
    host->StepFrames(1);
    ran.clear();
    Queue().QueueAction(0.1f, [&] { ran.push_back("queued action"); });
    probe->CallLater([&] { ran.push_back("delayed call"); }, 0.1f);
    host->StepSeconds(0.1f);
    // Cleared before the assertion, since a failing ASSERT leaves the test at once and would skip
    // it.
    FrameProbe::log = nullptr;
    ASSERT_GE(ran.size(), 3u);
    // The earlier entries are one "probe frame" for each frame of the wait; only the frame where
    // both delays come due matters.
    const std::vector<std::string> last(ran.end() - 3, ran.end());
    EXPECT_EQ(last, (std::vector<std::string>{"queued action", "probe frame", "delayed call"}));
}

TEST_F(CounterHelperTest, ANeverDueActionHoldsBackOnlyItsOwnLane) {
    RegisterTestComponent<FrameProbe>("TestFrameProbe");
    auto* probe = host->world().CreateObject("probe")->AddComponent<FrameProbe>();
    Queue().QueueAction(std::nanf(""), [&] { ran.push_back("nan"); });
    probe->CallLater([&] { ran.push_back("delayed call"); }, 0.1f);
    host->StepSeconds(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"delayed call"}));
}

TEST_F(CounterHelperTest, DestroyedQueueTakesItsActionsAlong) {
    Queue().QueueAction(0.2f, [&] { ran.push_back("gone"); });
    CounterHelper* first = &Queue();
    // The pointer is dead after this call, so the test looks at the next queue's pending count and
    // does not compare addresses.
    host->world().DestroyAtOnce(&first->gameObject());
    CounterHelper* next = &Queue();
    EXPECT_EQ(next->PendingCount(), 0u);
    host->StepSeconds(0.5f);
    EXPECT_TRUE(ran.empty());
}

TEST_F(CounterHelperTest, ARepeatThatDestroysItsQueueIsNotQueuedAgain) {
    // The id is kept rather than a pointer, because the scheduler is asked about this queue after
    // it is gone.
    const platform::ObjectId first = Queue().Id();
    int runs = 0;
    Queue().QueueAction(
        0.1f,
        [&] {
            ++runs;
            // Destroys the queue from inside its own running action. With a loop count of 0 the
            // entry would otherwise be queued again once the action returns.
            host->world().DestroyAtOnce(&Queue().gameObject());
        },
        0);
    host->StepSeconds(0.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host->world().scheduler().Pending(first), 0u);
}

TEST_F(CounterHelperTest, SurvivesSceneLoads) {
    TempAssets assets;
    assets.Write("scenes/A.json", R"({"objects": [{"name": "a"}]})");
    assets.Write("scenes/B.json", R"({"objects": [{"name": "b"}]})");
    host->world().LoadSceneNow("A");
    Queue().QueueAction(0.5f, [&] { ran.push_back("after load"); });
    host->world().LoadScene("B");
    host->StepSeconds(1);
    EXPECT_EQ(host->world().ActiveSceneName(), "B");
    EXPECT_EQ(ran, (std::vector<std::string>{"after load"}));
}

}  // namespace
