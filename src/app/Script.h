#pragma once
#include <string>
#include <vector>

// A timed event of a script: "<game seconds> <command> [args]".
struct ScriptEvent {
    enum class Kind { Press, Move, Release, Click, Pause, Resume, Focus, Quit, Dump, Screenshot };
    float time = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // world units, for press and move
    std::string text;    // object name, file, or "true"/"false"
    int line = 0;
};

// Parses a script; throws std::invalid_argument naming the file and line. Blank lines and lines
// starting with '#' are skipped. Events are returned in time order (stable).
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& name);
std::vector<ScriptEvent> LoadScript(const std::string& path);
