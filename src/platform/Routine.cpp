/*
 * Each wait records its deadline or frame number on suspension and leaves a test against the clock
 * in the promise.
 */
#include "platform/Routine.h"

#include "platform/Clock.h"

namespace platform {

void Seconds::await_suspend(co::coroutine_handle<Routine::promise_type> h) {
    const float until = Clock::gameTime + seconds;
    h.promise().ready = [until] { return Clock::gameTime >= until; };
}

void RealSeconds::await_suspend(co::coroutine_handle<Routine::promise_type> h) {
    const double until = Clock::realTime + seconds;
    h.promise().ready = [until] { return Clock::realTime >= until; };
}

void NextFrame::await_suspend(co::coroutine_handle<Routine::promise_type> h) {
    // A wait begun in frame 10 is ready from frame 11, however often it is polled in between.
    const uint64_t frame = Clock::frameCount;
    h.promise().ready = [frame] { return Clock::frameCount > frame; };
}

}  // namespace platform
