#pragma once
#include <cstdio>
#include <string>

#include "platform/Input.h"

// --record FILE: writes what the player does as a replay script, line by line as it happens
// (a crash keeps what came before): the fingers' presses, moves while down and releases in
// world units, the phone's turns and shakes. Times count from Restart (a level's first frame
// for a .solution or .wrong file, else the game's start).
class ScriptRecorder {
public:
    // Throws std::invalid_argument when the file cannot be written.
    ScriptRecorder(std::string path, std::string heading);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Empties the file and counts times from `gameTime` on.
    void Restart(float gameTime, const std::string& why);

private:
    void Open(const char* mode);
    void Hear(const platform::Input::Event& e);

    std::string path_;
    std::string heading_;
    std::FILE* file_ = nullptr;
    float zero_ = 0;
    bool held_[platform::Input::kFingers] = {};
};
