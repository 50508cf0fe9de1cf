#pragma once
#include <utility>

namespace testing_support {

// Sets a process-wide switch for one scope and puts the old value back, also when a failed
// assertion leaves the test early.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& target, T value)
        : target_(target), old_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(old_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T old_;
};

}  // namespace testing_support
