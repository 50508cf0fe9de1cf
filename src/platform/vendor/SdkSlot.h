#pragma once
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Holds the process-wide instance of one SDK interface; builds the stand-in on first use.
template <class T>
class SdkSlot {
public:
    explicit SdkSlot(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}

    std::shared_ptr<T> Shared() {
        std::lock_guard lock(mutex_);
        if (!sdk_) {
            sdk_ = make_();
        }
        return sdk_;
    }
    void Set(std::shared_ptr<T> sdk) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::move(sdk_);
            sdk_ = std::move(sdk);
        }
        // The old one (and its worker) goes outside the lock: its tasks may call Shared().
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> sdk_;
    std::function<std::shared_ptr<T>()> make_;
};

}  // namespace platform
