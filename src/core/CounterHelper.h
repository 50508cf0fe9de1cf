#pragma once
#include <cstdint>
#include <functional>

#include "core/LazySingleton.h"

// Runs actions after a delay of game time, once or repeatedly, on the frame loop. Actions due
// at the same time run in the order they were queued. The queue (its `TimedAction` entries) is
// this component's lane of the world's scheduler (platform/Scheduler.h), run from its own
// OnFrame, so it keeps its place in the frame and reads the one frame clock.
class CounterHelper : public LazySingleton<CounterHelper> {
public:
    // loopTime: 1 runs once; 0 or less repeats without end (needs a delay above 0).
    void QueueAction(float delayInSeconds, std::function<void()> actionToExecute,
                     int32_t loopTime = 1);
    void OnFrame() override;

    size_t PendingCount() const;
    void DumpState(platform::Json& out) const override;
};
