/*
 * Keeps pending actions in a list sorted by due time, so each frame only has to look at the front
 * until it meets an entry that is not yet due.
 */
#include "core/CounterHelper.h"

#include <exception>

#include "platform/Clock.h"
#include "platform/Log.h"

void CounterHelper::QueueAction(float delayInSeconds, std::function<void()> actionToExecute,
                                int32_t loopTime) {
    const float executeTime = platform::Clock::gameTime + delayInSeconds;
    auto it = queuedActions.begin();
    while (it != queuedActions.end() && !(it->executeTime > executeTime)) {
        ++it;
    }
    queuedActions.insert(
        it, TimedAction{executeTime, delayInSeconds, std::move(actionToExecute), loopTime});
}

void CounterHelper::OnFrame() {
    const float now = platform::Clock::gameTime;
    while (!queuedActions.empty()) {
        // A not-a-number time never comes due.
        if (!(now >= queuedActions.front().executeTime)) {
            break;
        }
        // The entry leaves the list before it runs, because the action may itself queue others.
        TimedAction entry = std::move(queuedActions.front());
        queuedActions.pop_front();
        try {
            if (entry.action) {
                entry.action();
            }
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("CounterHelper: a queued action failed: ") + e.what());
        }
        // A count of 1 reaches 0 and stops; 0 becomes -1 and goes on. The next delay counts from
        // the current game time, and a failed action still repeats.
        if (entry.loopTimes - 1 != 0) {
            QueueAction(entry.delayTime, std::move(entry.action), entry.loopTimes - 1);
        }
    }
}

void CounterHelper::DumpState(platform::Json& out) const {
    out["pending"] = queuedActions.size();
}
