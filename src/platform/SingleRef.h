#pragma once
#include "platform/Object.h"
#include "platform/Statics.h"

namespace platform {

// The one T that the rest of the game reaches as `T::Instance`: set when its component is
// created, a weak reference that tests as missing once that component is destroyed. Every
// one is forgotten on the same path, ResetStatics (between runs and tests), so no module
// lists its own; Reset() is for a test that forgets one on purpose.
template <class T>
class SingleRef {
public:
    SingleRef() {
        AddStaticReset([this] { Reset(); });
    }
    SingleRef(const SingleRef&) = delete;
    SingleRef& operator=(const SingleRef&) = delete;

    SingleRef& operator=(T* live) {
        ref_ = live;
        return *this;
    }
    void Reset() { ref_ = nullptr; }

    T* Get() const { return ref_.Get(); }
    operator T*() const { return ref_.Get(); }
    T* operator->() const { return ref_.Get(); }

private:
    ObjectRef<T> ref_;
};

}  // namespace platform
