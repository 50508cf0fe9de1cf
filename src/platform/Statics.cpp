/*
 * Keeps reset callbacks in registration order and runs them on request, leaving the list in place
 * for the next reset.
 */
#include "platform/Statics.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first use, so a static initializer in another source file can register at any
    // point.
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void AddStaticReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetStatics() {
    for (auto& r : Resets()) {
        r();
    }
}

}  // namespace platform
