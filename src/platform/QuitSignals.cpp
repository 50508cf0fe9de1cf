/*
 * A lock-free atomic carries the signal number from the handler to the frame loop, which polls it;
 * until ClearQuitSignal sets it back to 0, one more signal exits.
 */
#include "platform/QuitSignals.h"

#include <atomic>
#include <csignal>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace platform {
namespace {
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

#ifndef __EMSCRIPTEN__
void OnQuitSignal(int sig) {
    // Only async-signal-safe calls here.
    if (g_signal.exchange(sig) != 0) {
        // SIGINT (2) exits with 130; _exit runs no destructors or atexit handlers.
        _exit(128 + sig);
    }
}
#endif
}  // namespace

void InstallQuitSignals() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

int QuitSignal() {
    return g_signal.load();
}

void ClearQuitSignal() {
    g_signal.store(0);
}

}  // namespace platform
