#pragma once
#include <functional>
#include <vector>

namespace platform {

// A multicast SDK event: handlers run in the order they were added.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    SdkEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    // A handler added while the event runs waits for the next one.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) {
            h(args...);
        }
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
