/*
 * Keeps one list per lane, sorted by due time, so the passes in the header can take entries from
 * the front. A pass takes an entry out, runs it and hands it to Repeat, which adds it again as a
 * new entry.
 */
#include "platform/Scheduler.h"

#include <algorithm>

namespace platform {

void Scheduler::Add(Lane lane, ObjectId owner, float now, float delay, std::function<void()> action,
                    int32_t times) {
    std::list<TimedAction>* entries = Find(lane);
    if (!entries) {
        entries = &lanes_.emplace_back(lane, std::list<TimedAction>{}).second;
    }
    const float due = now + delay;
    // Behind every entry due at the same time or earlier (and behind one that is never due).
    auto it = entries->begin();
    // With entries due at 1, 2 and 3, a new one due at 2 goes just before the 3.
    while (it != entries->end() && !(it->executeTime > due)) {
        ++it;
    }
    entries->insert(it, TimedAction{owner, due, delay, std::move(action), times});
}

void Scheduler::Repeat(Lane lane, float now, TimedAction& ran) {
    // A count of 3 is queued again as 2, then as 1, and then stops; 0 becomes -1 and moves away
    // from zero.
    if (ran.loopTimes - 1 != 0 && Object::LookUp(ran.owner)) {
        Add(lane, ran.owner, now, ran.delayTime, std::move(ran.action), ran.loopTimes - 1);
    }
}

void Scheduler::Cancel(ObjectId owner) {
    const auto owned = [&](const TimedAction& e) { return e.owner == owner; };
    for (auto& [lane, entries] : lanes_) {
        entries.remove_if(owned);
    }
    // RunDue has already moved its entries out of the lane.
    dueNow_.remove_if(owned);
    // The lane an owner ran goes with it.
    std::erase_if(lanes_, [&](const auto& lane) { return lane.first == owner; });
}

size_t Scheduler::Pending(Lane lane) const {
    for (const auto& [id, entries] : lanes_) {
        if (id == lane) {
            return entries.size();
        }
    }
    return 0;
}

void Scheduler::Clear() {
    lanes_.clear();
    dueNow_.clear();
}

std::list<TimedAction>* Scheduler::Find(Lane lane) {
    for (auto& [id, entries] : lanes_) {
        if (id == lane) {
            return &entries;
        }
    }
    return nullptr;
}

}  // namespace platform
