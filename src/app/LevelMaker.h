#pragma once
#include <string>

class GameHost;
class ScriptRecorder;

// quibble --level FILE: the gameplay scene shows the level template in FILE (any path) as the
// whole catalogue, and builds it again whenever the file changes. A template that does not
// load keeps the last good one on screen and says why (file, object, field); the first must
// load, else the exit status is 2. The level's number, which keys its texts, is the one in the
// file name (level_61.json is 61). With a recorder, each new showing starts its script again.
int RunLevelMaker(GameHost& host, const std::string& file, ScriptRecorder* recorder);

// The catalogue number in a level file's name, or 0.
int LevelNumberOf(const std::string& file);
