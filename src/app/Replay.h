#pragma once
#include <string>
#include <vector>

class GameHost;
struct Options;

// A replay (or the level maker) never touches the player's own save: without --data-dir it runs in
// a temporary data directory that is removed afterwards.
class ReplayDataDir {
public:
    explicit ReplayDataDir(Options& options);
    ~ReplayDataDir();
    ReplayDataDir(const ReplayDataDir&) = delete;
    ReplayDataDir& operator=(const ReplayDataDir&) = delete;

private:
    std::string made_;
};

// The stored scripts of a level, next to its template: "levels/level_03.json" has
// "levels/level_03.solution" and "levels/level_03.wrong", "levels/level_03.wrong2", ...
// Their times count from the level's first frame.
struct LevelScripts {
    std::string solution;
    std::vector<std::string> wrong;
};
LevelScripts ScriptsOf(const std::string& templatePath);

// Plays the solution (or every wrong script) of level `first`, by its catalogue number, through
// the real gameplay scene. Prints "won" or "not won" per script. Returns the exit status: 0 when
// the solution opened the end-of-level popup (or, with wrong, when no wrong script opened it),
// 2 for a level outside the catalogue. With `last` another level, the solutions of the levels
// that follow in the play order up to `last` come in a row, each reached through the popup's next
// button (and any interstitial that brings, closed by its button); the first level that is not
// won ends the run, and a `last` before `first` in the play order is an error (2).
int RunReplay(GameHost& host, int first, int last, bool wrong);
