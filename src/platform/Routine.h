/*
 * Wraps a coroutine in a move-only owner that destroys its frame. The body does not start until
 * the handle is first resumed. Each co_await then suspends it and stores a ready test in the
 * promise; whoever drives the routine polls that test before resuming. Completion and any
 * exception are left in the promise for the driver to read.
 */
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "platform/Coroutine.h"

namespace platform {

// A stepwise routine: a C++20 coroutine on a component. It can co_await
// Seconds(s) (game time), RealSeconds(s), NextFrame(), Until(predicate), or any shared_ptr to
// something with IsDone() (tweens, background loads, other routines' handles).
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // empty: runnable now
        std::exception_ptr error;
        // Shared, so a copy of this pointer can still report completion after the coroutine frame
        // is destroyed.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // Also reached after an exception, so done means ended, not succeeded. Suspending here
        // keeps the frame and its error readable until destroy() is called.
        co::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // The caller takes over the handle and must destroy it; this Routine is left empty.
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

private:
    Handle handle_;
};

// Waits: each sets the routine's ready test, which the world polls once per frame.
struct WaitBase {
    // Never ready at once, so even Seconds(0) suspends and waits for a poll.
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct Seconds : WaitBase {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    void await_suspend(co::coroutine_handle<Routine::promise_type> h);
};
struct RealSeconds : WaitBase {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    void await_suspend(co::coroutine_handle<Routine::promise_type> h);
};
struct NextFrame : WaitBase {
    void await_suspend(co::coroutine_handle<Routine::promise_type> h);
};
struct Until : WaitBase {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) {
        h.promise().ready = predicate;
    }
};
// Lets a routine co_await a shared pointer directly. The lambda holds the pointer, which keeps the
// awaited object alive during the wait.
template <class T>
requires requires(const T& t) {
    t.IsDone();
}
Until operator co_await(std::shared_ptr<T> awaited) {
    // A null pointer counts as finished, so awaiting one does not hang.
    return Until([a = std::move(awaited)] { return !a || a->IsDone(); });
}

}  // namespace platform
