#pragma once
#include <cstdint>
#include <functional>
#include <list>

#include "core/LazySingleton.h"

// One pending action of the queue.
struct TimedAction {
    float executeTime = 0;
    float delayTime = 0;
    std::function<void()> action;
    int32_t loopTimes = 1;
};

// Runs actions after a delay of game time, once or repeatedly, on the frame loop. Actions due
// at the same time run in the order they were queued.
class CounterHelper : public LazySingleton<CounterHelper> {
public:
    // loopTime: 1 runs once; 0 or less repeats without end (needs a delay above 0).
    void QueueAction(float delayInSeconds, std::function<void()> actionToExecute,
                     int32_t loopTime = 1);
    void OnFrame() override;

    size_t PendingCount() const { return queuedActions.size(); }
    void DumpState(platform::Json& out) const override;

private:
    std::list<TimedAction> queuedActions;
};
