#pragma once

namespace platform {

// SIGTERM and SIGINT (a service manager, `timeout`, Ctrl-C) ask the game to quit: the frame
// loop sees it at the end of its frame and takes the normal quit steps. A second one ends the
// process at once. Nothing in the browser, which has no signals.
void InstallQuitSignals();
// The signal that asked to quit, or 0.
int QuitSignal();
// Forgets a signal (tests).
void ClearQuitSignal();

}  // namespace platform
