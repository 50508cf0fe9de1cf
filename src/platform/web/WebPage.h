#pragma once
#include <functional>
#include <string>
#include <vector>

// The page around the game in the browser: the frame loop, the page's life cycle, the saved
// files on IndexedDB and the phone's vibrator. The only place that talks to emscripten.
namespace platform::web {

// Calls frame once per animation frame, after the due cooperative tasks. Returns at once;
// the browser drives the loop from then on.
void RunFrames(std::function<void()> frame);
// Ends the loop after this frame (the game quit or failed).
void StopFrames();
// The page went hidden (tab switched, phone locked, about to close): the handler pauses and
// saves, since a hidden page may never run again.
void OnHidden(std::function<void()> handler);
void OnShown(std::function<void()> handler);
// Writes the mounted data folder to IndexedDB when any of these files changed since the last
// write; checked every frame, and at once by FlushSaves.
void WatchSaves(std::vector<std::string> files);
void FlushSaves();
// A named point on the page's timeline (performance.mark): bench/web's boot breakdown.
void Mark(const char* name);
// navigator.vibrate where the browser has it.
void InstallVibrator();
// Whether the browser gives a canvas WebGL; without it SDL draws in software.
bool HasWebGl();
// Tells the page which renderer draws (it says so to a player without WebGL).
void ReportRenderer(const std::string& name);
// The page follows the game's language (its lang attribute, its own messages); an ISO code.
void ShowLanguage(const char* code);
// The screen's safe-area insets in drawable pixels, from the page's CSS env() values, into
// platform::Screen.
void ReadSafeArea();

}  // namespace platform::web
