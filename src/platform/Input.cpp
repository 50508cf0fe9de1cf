/*
 * Turns queued touch and motion events into per-frame state that the static getters read. Queue
 * only stores an event; BeginFrame applies the stored ones in order, so it has to run before the
 * frame's readers. Two flags, consumed and sceneTaken, hide finger 0 from the mouse getters and
 * the scene getters independently, while the raw and per-finger getters ignore both. The shared
 * state has no lock, so queueing, applying and reading belong on one thread.
 */
#include "platform/Input.h"

#include <array>

namespace platform {
namespace {
struct Finger {
    // held lasts across frames, pressed and released for one. A tap whose press and release arrive
    // in one batch ends with both set and held false, so testing held alone misses it.
    bool held = false, pressed = false, released = false;
    Vec2 position;
};
struct InputState {
    std::vector<Input::Event> queue;
    std::array<Finger, Input::kFingers> fingers;
    bool consumed = false, sceneTaken = false;
    // Upright in the hand until a sensor or a script says otherwise.
    Vec3 gravity{0, -1, 0};
    int shakes = 0;
    bool anyEvent = false;
    std::function<void(const Input::Event&)> observer;
};
InputState& S() {
    static InputState s;
    return s;
}
const Finger& Pointer() {
    return S().fingers[0];
}
bool Valid(int finger) {
    return finger >= 0 && finger < Input::kFingers;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Pointer().pressed && !S().consumed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Pointer().held && !S().consumed;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Pointer().released && !S().consumed;
}
Vec2 Input::mousePosition() {
    return Pointer().position;
}

void Input::Queue(Event e) {
    S().queue.push_back(e);
}

void Input::SetObserver(std::function<void(const Event&)> observer) {
    S().observer = std::move(observer);
}

void Input::BeginFrame() {
    auto& s = S();
    for (Finger& f : s.fingers) {
        f.pressed = f.released = false;
    }
    s.shakes = 0;
    s.anyEvent = !s.queue.empty();
    // A consumed touch stays consumed until it ends, so a drag that started on a button never
    // reaches the scene.
    if (!Pointer().held) {
        // Runs before the new events are applied, so the frame that reports the release still has
        // the flags and the next one clears them.
        s.consumed = false;
        s.sceneTaken = false;
    }
    for (const Event& e : s.queue) {
        if (s.observer) {
            // An observer must not call Queue or Reset: either changes the queue this loop is
            // walking.
            s.observer(e);
        }
        if (e.kind == Event::Kind::Gravity) {
            s.gravity = e.gravity;
            continue;
        }
        if (e.kind == Event::Kind::Shake) {
            ++s.shakes;
            continue;
        }
        if (!Valid(e.finger)) {
            continue;
        }
        Finger& f = s.fingers[static_cast<size_t>(e.finger)];
        f.position = e.position;
        // A repeated Press on a held finger only updates its position, and Release likewise counts
        // only while held.
        if (e.kind == Event::Kind::Press && !f.held) {
            f.held = true;
            f.pressed = true;
            if (e.finger == 0) {
                // A new touch starts unclaimed, even when the previous one ended earlier in this
                // same batch.
                s.consumed = false;
                s.sceneTaken = false;
            }
        } else if (e.kind == Event::Kind::Release && f.held) {
            f.held = false;
            f.released = true;
        }
    }
    s.queue.clear();
}

void Input::Reset() {
    // Also drops the observer and any events not yet applied.
    S() = InputState{};
}
void Input::ConsumePointer() {
    S().consumed = true;
}
bool Input::Consumed() {
    return S().consumed;
}

bool Input::RawHeld() {
    return Pointer().held;
}
bool Input::RawReleased() {
    return Pointer().released;
}

void Input::TakeFromScene() {
    S().sceneTaken = true;
}
bool Input::SceneTaken() {
    return S().sceneTaken;
}
bool Input::ScenePressed() {
    return Pointer().pressed && !S().sceneTaken;
}
bool Input::SceneHeld() {
    return Pointer().held && !S().sceneTaken;
}
bool Input::SceneReleased() {
    return Pointer().released && !S().sceneTaken;
}

bool Input::FingerPressed(int finger) {
    return Valid(finger) && S().fingers[static_cast<size_t>(finger)].pressed;
}
bool Input::FingerHeld(int finger) {
    return Valid(finger) && S().fingers[static_cast<size_t>(finger)].held;
}
bool Input::FingerReleased(int finger) {
    return Valid(finger) && S().fingers[static_cast<size_t>(finger)].released;
}
Vec2 Input::FingerPosition(int finger) {
    // A lifted finger keeps its last position; an index out of range gives a default Vec2.
    return Valid(finger) ? S().fingers[static_cast<size_t>(finger)].position : Vec2{};
}
int Input::FingersHeld() {
    int n = 0;
    for (const Finger& f : S().fingers) {
        n += f.held ? 1 : 0;
    }
    return n;
}

Vec3 Input::Gravity() {
    return S().gravity;
}
int Input::ShakesThisFrame() {
    return S().shakes;
}
bool Input::AnyEventThisFrame() {
    return S().anyEvent;
}

}  // namespace platform
