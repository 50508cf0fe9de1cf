/*
 * Queued actions live in the current world's scheduler, not in this object; queueing, draining and
 * counting reach them through this component's Id().
 */
#include "core/CounterHelper.h"

#include <exception>

#include "platform/Clock.h"
#include "platform/Log.h"

void CounterHelper::QueueAction(float delayInSeconds, std::function<void()> actionToExecute,
                                int32_t loopTime) {
    // The delay counts from the same game clock that OnFrame drains by.
    platform::World::Current().scheduler().Add(Id(), Id(), platform::Clock::gameTime,
                                               delayInSeconds, std::move(actionToExecute),
                                               loopTime);
}

void CounterHelper::OnFrame() {
    platform::World::Current().scheduler().DrainDue(
        Id(), platform::Clock::gameTime, [](platform::ObjectId, std::function<void()>& action) {
            // Caught per action, so one that throws a std::exception is logged and does not break
            // off the drain.
            try {
                // Calling an empty std::function would throw, so an empty action is skipped
                // without a log line.
                if (action) {
                    action();
                }
            } catch (const std::exception& e) {
                platform::Log::Error(std::string("CounterHelper: a queued action failed: ") +
                                     e.what());
            }
        });
}

size_t CounterHelper::PendingCount() const {
    return platform::World::Current().scheduler().Pending(Id());
}

void CounterHelper::DumpState(platform::Json& out) const {
    out["pending"] = PendingCount();
}
