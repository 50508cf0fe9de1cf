/*
 * Keeps the state of one pointer, frame by frame. Queue collects events and BeginFrame applies
 * them in order; the getters then answer from the same flags until the next BeginFrame. Two
 * separate marks hide a touch: consumed from the GetMouseButton calls, sceneTaken from the Scene
 * calls.
 */
#include "platform/Input.h"

#include <mutex>

namespace platform {
namespace {
struct InputState {
    std::vector<Input::Event> queue;
    bool held = false, pressed = false, released = false, consumed = false, sceneTaken = false;
    Vec2 position;
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pressed && !S().consumed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held && !S().consumed;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().released && !S().consumed;
}
Vec2 Input::mousePosition() {
    return S().position;
}

void Input::Queue(Event e) {
    S().queue.push_back(e);
}

void Input::BeginFrame() {
    auto& s = S();
    s.pressed = s.released = false;
    // A consumed touch stays consumed until it ends, so a drag that started on a button never
    // reaches the scene.
    if (!s.held) {
        // Held is tested before the queue is read, so the marks still cover the frame of the
        // release and drop in the next one.
        s.consumed = false;
        s.sceneTaken = false;
    }
    for (const Event& e : s.queue) {
        s.position = e.position;
        // A press while held, or a release while not held, only moves the pointer. A press and
        // release in one frame set both pressed and released and leave held false, so a quick tap
        // is still seen.
        if (e.kind == Event::Kind::Press && !s.held) {
            s.held = true;
            s.pressed = true;
            s.consumed = false;
            s.sceneTaken = false;
        } else if (e.kind == Event::Kind::Release && s.held) {
            s.held = false;
            s.released = true;
        }
    }
    s.queue.clear();
}

void Input::Reset() {
    S() = InputState{};
}
void Input::ConsumePointer() {
    S().consumed = true;
}
bool Input::Consumed() {
    return S().consumed;
}

bool Input::RawHeld() {
    return S().held;
}
bool Input::RawReleased() {
    return S().released;
}

void Input::TakeFromScene() {
    S().sceneTaken = true;
}
bool Input::ScenePressed() {
    return S().pressed && !S().sceneTaken;
}
bool Input::SceneHeld() {
    return S().held && !S().sceneTaken;
}
bool Input::SceneReleased() {
    return S().released && !S().sceneTaken;
}

}  // namespace platform
