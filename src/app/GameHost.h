#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/Backend.h"
#include "platform/World.h"

// Owns the world and the clocks, and runs the frame loop: for the binary (window or headless)
// and, in-process, for scene tests.
namespace platform {
class DataDirLock;
}

class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Loads the config, opens the data directory, store and log, registers the component types
    // and loads the first scene. The image, text and audio backends are the caller's to install
    // first (main, the test hosts). Throws platform::ContentError for a bad scene or template
    // and std::runtime_error for bad settings.
    void Start(const Options& options, std::unique_ptr<platform::Backend> backend = nullptr,
               const std::string& firstScene = "LoadingScene");
    // Runs frames until quit or --seconds; returns the exit status (128 + the signal after a
    // SIGTERM or SIGINT).
    int Run();
    // One frame: backend events, due script events, the world step, drawing and pacing.
    void Frame();
    bool Finished() const;
    // Sends the quit step, saves the store and tears the world down. Idempotent.
    void Shutdown();

    // Scripted input, as the script commands do it.
    void Play(const ScriptEvent& event);
    void AddScript(std::vector<ScriptEvent> events);
    // Drops the touches not played yet (screenshots and the like stay); a press they would
    // have released is released.
    void DropTouches();
    void StepFrames(int frames);
    void StepSeconds(float seconds);
    // Runs frames until the predicate holds or the game time limit passes; true if it held.
    bool StepUntil(const std::function<bool()>& predicate, float maxSeconds);

    platform::World& world() { return *world_; }
    const Options& options() const { return options_; }
    platform::Backend& backend() { return *backend_; }
    // The SIGTERM or SIGINT that ended the run, or 0.
    int quitSignal() const { return quitSignal_; }

private:
    void HandleAppEvent(platform::Backend::AppEvent e);
    void PlayDueScript();
    void QuitOnSignal(int sig);

    Options options_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<platform::Backend> backend_;
    std::shared_ptr<platform::DataDirLock> dataLock_;
    std::vector<ScriptEvent> script_;
    size_t nextEvent_ = 0;
    bool releaseNextFrame_ = false;
    bool quitting_ = false;
    int quitSignal_ = 0;
    bool shutDown_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    uint64_t scenesSeen_ = 0;
    int releaseCachesIn_ = 0;  // frames
};
