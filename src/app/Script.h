#pragma once
#include <string>
#include <vector>

// A timed event of a script: "<game seconds> <command> [args]". Gestures (tap, hold,
// doubletap, taps, tap2, pinch, drag2) are read as the presses, moves and releases they make.
struct ScriptEvent {
    enum class Kind {
        Press,
        Move,
        Release,
        Click,
        Pause,
        Resume,
        Focus,
        Quit,
        Dump,
        Screenshot,
        Gravity,  // x y z: where down points in the phone's frame, in g
        Shake
    };
    float time = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // world units, for press and move; gravity x and y
    std::string text;    // object name, file, or "true"/"false"
    int line = 0;
    int finger = 0;  // press, move, release: 0 the first finger, 1 the second
    float z = 0;     // gravity z
};

// Parses a script; throws std::invalid_argument naming the file and line. Blank lines and lines
// starting with '#' are skipped. Events are returned in time order (stable).
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name);
std::vector<ScriptEvent> LoadScript(const std::string& path);
// One event as a script line (press, move, release, gravity and shake: what --record writes).
std::string FormatScriptEvent(const ScriptEvent& e);
