#pragma once
#include <memory>
#include <mutex>

namespace platform {

// One installed backend implementation, swapped under a lock so the loader thread can read it.
template <class T>
class BackendSlot {
public:
    void Set(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace platform
