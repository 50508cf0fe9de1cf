/*
 * Listens to the input system and writes each event it accepts as one script line. Hear filters an
 * event, converts its time and position and has FormatScriptEvent write the text. Restart empties
 * the file and moves the zero time; the held flags keep presses, moves and releases paired across
 * it.
 */
#include "app/ScriptRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "app/Script.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace {
// Without a main camera the screen position is passed through unchanged.
platform::Vec2 ToWorld(platform::Vec2 screen) {
    const platform::Camera* camera = platform::Camera::main();
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}
}  // namespace

ScriptRecorder::ScriptRecorder(std::string path, std::string heading)
    : path_(std::move(path)), heading_(std::move(heading)) {
    // Opened before the observer is set: if this throws, no destructor runs, and an observer would
    // be left with a dead `this`.
    Open("w");
    platform::Input::SetObserver([this](const platform::Input::Event& e) { Hear(e); });
}

ScriptRecorder::~ScriptRecorder() {
    platform::Input::SetObserver(nullptr);
    if (file_) {
        std::fclose(file_);
    }
}

void ScriptRecorder::Open(const char* mode) {
    if (file_) {
        std::fclose(file_);
    }
    // On failure file_ stays null, which makes Hear ignore events until a later Restart succeeds.
    file_ = std::fopen(path_.c_str(), mode);
    if (!file_) {
        throw std::invalid_argument("--record: cannot write " + path_ + ": " +
                                    std::strerror(errno));
    }
    std::fprintf(file_, "# %s\n", heading_.c_str());
    std::fflush(file_);
}

void ScriptRecorder::Restart(float gameTime, const std::string& why) {
    zero_ = gameTime;
    // A finger still down across the restart is forgotten: its moves and release are skipped until
    // it presses again, so the new script has no release without a press.
    for (bool& held : held_) {
        held = false;
    }
    // Unlike in the constructor, a failure here is only logged, so the game goes on without
    // recording.
    try {
        Open("w");
    } catch (const std::exception& e) {
        platform::Log::Error(e.what());
        return;
    }
    platform::Log::Info("record: " + path_ + " starts again (" + why + ")");
}

void ScriptRecorder::Hear(const platform::Input::Event& e) {
    using K = platform::Input::Event::Kind;
    if (!file_ || e.finger < 0 || e.finger > 1) {
        return;  // scripts name two fingers
    }
    ScriptEvent out;
    // Cut to the millisecond, never rounded up: a replay plays it in the same frame.
    out.time = std::floor((platform::Clock::gameTime - zero_) * 1000) / 1000;
    if (out.time < 0) {
        return;
    }
    out.finger = e.finger;
    bool& held = held_[e.finger];
    switch (e.kind) {
        case K::Press:
            if (held) {
                return;
            }
            held = true;
            out.kind = ScriptEvent::Kind::Press;
            break;
        case K::Move:
            if (!held) {
                return;  // a mouse passing over the window
            }
            out.kind = ScriptEvent::Kind::Move;
            break;
        case K::Release:
            if (!held) {
                return;
            }
            held = false;
            out.kind = ScriptEvent::Kind::Release;
            break;
        case K::Gravity:
            out.kind = ScriptEvent::Kind::Gravity;
            out.x = e.gravity.x;
            out.y = e.gravity.y;
            out.z = e.gravity.z;
            out.finger = 0;
            break;
        case K::Shake:
            out.kind = ScriptEvent::Kind::Shake;
            out.finger = 0;
            break;
    }
    if (out.kind == ScriptEvent::Kind::Press || out.kind == ScriptEvent::Kind::Move) {
        const platform::Vec2 w = ToWorld(e.position);
        out.x = w.x;
        out.y = w.y;
    }
    std::fprintf(file_, "%s\n", FormatScriptEvent(out).c_str());
    std::fflush(file_);
}
