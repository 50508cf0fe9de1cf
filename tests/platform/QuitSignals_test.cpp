#include "platform/QuitSignals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

// The first signal only asks: the frame loop reads it. The second ends the process at once,
// for a quit that hangs.
TEST(QuitSignalsDeathTest, TheFirstSignalAsksAndASecondEndsTheProcessAtOnce) {
    for (int first : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                platform::InstallQuitSignals();
                platform::ClearQuitSignal();
                std::raise(first);
                if (platform::QuitSignal() != first) {
                    _exit(3);
                }
                std::raise(SIGTERM);
                _exit(0);
            },
            testing::ExitedWithCode(128 + SIGTERM), "")
            << first;
    }
}

}  // namespace
