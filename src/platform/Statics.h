#pragma once
#include <functional>

namespace platform {

// Process-wide state that a fresh run starts without (static records, tables, flags). Each
// module registers how to put its statics back; the host calls ResetStatics between runs and
// between tests.
void AddStaticReset(std::function<void()> reset);
void ResetStatics();

}  // namespace platform
