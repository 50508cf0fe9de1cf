#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace platform {

// One pending action: due at `executeTime` of game time, queued with `delayTime`, with
// `loopTimes` runs still to do, this one included (0 or less: without end).
struct TimedAction {
    ObjectId owner;
    float executeTime = 0;
    float delayTime = 0;
    std::function<void()> action;
    int32_t loopTimes = 1;
};

// The world's timed work: actions that fall due at a game time, once or repeatedly. Every
// delay of game time in the game is an entry here, read against the one frame clock, so a
// fixed-step run (tests, replays) times them all alike.
//
// Entries sit in lanes. The world runs its own lane (the components' delayed calls) after the
// frame's OnFrame pass; a component that keeps a lane of its own (the timed action queue) runs
// it where its own step runs, so its place in the frame stays its own. An entry belongs to a
// component and goes with it.
class Scheduler {
public:
    // A lane is named by the component that runs it; none is the world's own lane.
    using Lane = ObjectId;

    // times: 1 runs once; 0 or less repeats without end (needs a delay above 0). A repeat is
    // queued again `delay` after the time it ran, so it drifts with the frame times.
    void Add(Lane lane, ObjectId owner, float now, float delay, std::function<void()> action,
             int32_t times = 1);

    // Runs the lane's entries due at `now`, earliest first, those due together in the order
    // they were added. An entry added meanwhile runs in this pass when it is already due. Only
    // the head is tested: an entry that never comes due (a delay that is not a number) holds
    // back the lane. call(owner, action) runs one action, so the caller says how a failure
    // is reported. The timed action queue runs its lane so.
    template <class Call>
    void DrainDue(Lane lane, float now, Call&& call) {
        std::list<TimedAction>* entries = Find(lane);
        while (entries && !entries->empty() && now >= entries->front().executeTime) {
            TimedAction entry = std::move(entries->front());
            entries->pop_front();
            call(entry.owner, entry.action);
            Repeat(lane, now, entry);
            entries = Find(lane);  // the action may have added the lane's first entry
        }
    }

    // Runs the entries that are due when the pass starts, in the same order; what they add
    // waits for the next pass, so a call that queues itself again cannot hold up the frame. An
    // entry that never comes due is passed over. The world runs its lane so.
    template <class Call>
    void RunDue(Lane lane, float now, Call&& call) {
        std::list<TimedAction>* entries = Find(lane);
        if (!entries) {
            return;
        }
        for (auto it = entries->begin(); it != entries->end();) {
            const auto next = std::next(it);
            if (it->executeTime <= now) {
                dueNow_.splice(dueNow_.end(), *entries, it);  // moves the node, no allocation
            }
            it = next;
        }
        while (!dueNow_.empty()) {
            TimedAction entry = std::move(dueNow_.front());
            dueNow_.pop_front();
            call(entry.owner, entry.action);
            Repeat(lane, now, entry);
        }
    }

    // Drops every entry of the owner (it was destroyed).
    void Cancel(ObjectId owner);
    size_t Pending(Lane lane) const;
    void Clear();

private:
    std::list<TimedAction>* Find(Lane lane);
    // Queues a run that was not the last again, unless the run destroyed its owner.
    void Repeat(Lane lane, float now, TimedAction& ran);

    // Few lanes (the world's and the action queue's), each ordered by due time.
    std::vector<std::pair<Lane, std::list<TimedAction>>> lanes_;
    std::list<TimedAction> dueNow_;  // RunDue's pass
};

}  // namespace platform
