/*
 * Ties the game to the browser page around it. Each animation frame runs background tasks, then
 * the game's frame, then compares the watched files' stamps and starts a write to IndexedDB if one
 * has changed. Hiding the page runs the pause handler and the work it left behind at once, then
 * forces a write. The handlers and the file list live in function-level statics, and the state
 * shared with the page's script hangs on Module.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PhoneMotion.h"
#include "platform/TaskRunner.h"

namespace platform::web {
namespace {

// A frame's share for background tasks: the rest of 16 ms is the game's.
constexpr std::chrono::microseconds kTaskBudget(4000);

std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}
std::function<void()>& Hidden() {
    static std::function<void()> handler;
    return handler;
}
std::function<void()>& Shown() {
    static std::function<void()> handler;
    return handler;
}

struct Watched {
    std::string path;
    int64_t stamp = -1;
};
std::vector<Watched>& WatchedFiles() {
    static std::vector<Watched> files;
    return files;
}

// Goes through the whole list even after finding a change: each new stamp must be stored now, or a
// second changed file would start another write on the next frame.
bool SavesChanged() {
    bool changed = false;
    for (auto& f : WatchedFiles()) {
        const int64_t now = FileStamp(f.path);
        if (now != f.stamp) {
            f.stamp = now;
            changed = true;
        }
    }
    return changed;
}

void SyncToIndexedDb() {
    // One write at a time; a change during a write is picked up by the next frame's check.
    EM_ASM({
        if (!Module.quibbleSync) {
            Module.quibbleSync = function() {
                if (Module.quibbleSyncing) {
                    // However many requests come during a write, they fold into one more write
                    // after it.
                    Module.quibbleSyncAgain = true;
                    return;
                }
                Module.quibbleSyncing = true;
                // The false argument picks the direction: from memory out to IndexedDB.
                FS.syncfs(
                    false, function(err) {
                        Module.quibbleSyncing = false;
                        if (err) {
                            console.error('quibble: saving to IndexedDB failed: ' + err);
                        }
                        if (Module.quibbleSyncAgain) {
                            Module.quibbleSyncAgain = false;
                            Module.quibbleSync();
                        } else {
                            // Everything changed so far is on IndexedDB.
                            Module.quibbleSavedCount = (Module.quibbleSavedCount || 0) + 1;
                            if (Module.quibbleSaved) {
                                Module.quibbleSaved();
                            }
                        }
                    });
            };
        }
        Module.quibbleSync();
    });
}

void StepFrame() {
    // Tasks go first, and the files are checked after the game's frame, so what either of them
    // saved is noticed in the same frame.
    StepCooperativeTasks(kTaskBudget);
    if (Frame()) {
        Frame()();
    }
    static bool first = true;
    if (first) {
        first = false;
        Mark("quibble-first-frame");
    }
    if (SavesChanged()) {
        SyncToIndexedDb();
    }
}

// The phone's motion: the page asks for it on the first touch (iOS shows its prompt then).
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    // Static, so one PhoneMotion receives the whole series of readings. Their times are given in
    // seconds: 2500 ms becomes 2.5.
    static PhoneMotion motion;
    if (e->supportedFields &
        EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY) {
        motion.Feed({static_cast<float>(e->accelerationIncludingGravityX),
                     static_cast<float>(e->accelerationIncludingGravityY),
                     static_cast<float>(e->accelerationIncludingGravityZ)},
                    emscripten_get_now() / 1000.0);
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        if (Hidden()) {
            Hidden()();
        }
        // What the pause posted (the journal's rows, the session's end) runs now: no frame may
        // come again.
        MainThread::Drain();
        StepCooperativeTasks(std::chrono::microseconds(50000));
        MainThread::Drain();
        FlushSaves();
    } else if (Shown()) {
        Shown()();
    }
    return EM_FALSE;
}

}  // namespace

void RunFrames(std::function<void()> frame) {
    Frame() = std::move(frame);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnMotion);
    // A rate of 0 means requestAnimationFrame, and the last 0 makes the call return instead of
    // simulating an endless loop.
    emscripten_set_main_loop(StepFrame, 0, 0);
}

void StopFrames() {
    Frame() = nullptr;
    emscripten_cancel_main_loop();
}

void OnHidden(std::function<void()> handler) {
    Hidden() = std::move(handler);
}

void OnShown(std::function<void()> handler) {
    Shown() = std::move(handler);
}

void WatchSaves(std::vector<std::string> files) {
    // A new list replaces the earlier one.
    WatchedFiles().clear();
    for (auto& f : files) {
        WatchedFiles().push_back({std::move(f), -1});
    }
    // Swaps the -1 placeholders for the files' present stamps and ignores the result; otherwise
    // the first frame would see every existing file as changed and write at once.
    SavesChanged();
}

void FlushSaves() {
    // Takes in the current stamps so the next frame does not repeat this write. The write itself
    // starts whether or not a stamp changed.
    SavesChanged();
    SyncToIndexedDb();
}

void Mark(const char* name) {
    EM_ASM({ performance.mark(UTF8ToString($0)); }, name);
}

void InstallVibrator() {
    JavaBridge::SetRumble([](int64_t ms) {
        EM_ASM(
            {
                if (navigator.vibrate)
                    navigator.vibrate($0);
            },
            static_cast<int>(ms));
    });
}

bool HasWebGl() {
    return EM_ASM_INT({
        try {
            // A canvas keeps the first kind of context it gives out, so the test uses a throwaway
            // one and leaves the game's canvas alone.
            const c = document.createElement('canvas');
            return (c.getContext('webgl2') || c.getContext('webgl')) ? 1 : 0;
        } catch (e) {
            return 0;
        }
    });
}

void ReportRenderer(const std::string& name) {
    // The name is also kept on Module, where a page script that sets its callback later can still
    // read it.
    EM_ASM(
        {
            Module.quibbleRenderer = UTF8ToString($0);
            if (Module.quibbleRendererShown) {
                Module.quibbleRendererShown(Module.quibbleRenderer);
            }
        },
        name.c_str());
}

void ShowLanguage(const char* code) {
    EM_ASM(
        {
            if (Module.quibbleLanguageShown) {
                Module.quibbleLanguageShown(UTF8ToString($0));
            }
        },
        code);
}

// A canvas 1200 pixels wide shown at 400 CSS pixels has a ratio of 3, so an inset of 20 becomes
// 60. A canvas with no width on the page yet counts as ratio 1.
void ReadSafeArea() {
    // The page keeps the insets in CSS pixels (Module.quibbleInsets: top, right, bottom, left).
    const double ratio = EM_ASM_DOUBLE({
        const c = Module.canvas;
        const w = c && c.clientWidth;
        return w ? c.width / w : 1;
    });
    // An inset that is missing or not a number is taken as 0.
    auto inset = [&](int i) {
        return static_cast<float>(ratio * EM_ASM_DOUBLE(
                                              {
                                                  const v = Module.quibbleInsets;
                                                  return v ? +v[$0] || 0 : 0;
                                              },
                                              i));
    };
    Screen::insetTop = inset(0);
    Screen::insetRight = inset(1);
    Screen::insetBottom = inset(2);
    Screen::insetLeft = inset(3);
}

}  // namespace platform::web
