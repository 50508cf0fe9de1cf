#pragma once
#include <optional>
#include <string>

// The command line of `quibble`.
struct Options {
    bool headless = false;
    bool realtime = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    float dt = 1.0f / 60.0f;
    std::optional<float> seconds;
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string dataDir;
    std::string config;
    // Levels by their catalogue number, as in their file names (level_05.json is 5).
    std::optional<int> replay;
    // The level that ends a replayed run; the same as replay for one level.
    int replayLast = 0;
    bool wrong = false;
    // The level maker: one level template from any file, built again when it changes.
    std::string level;
    // Writes what the player does as a replay script.
    std::string record;
};

// Throws std::invalid_argument naming the bad flag or value.
Options ParseOptions(int argc, const char* const* argv);
std::string UsageText();
