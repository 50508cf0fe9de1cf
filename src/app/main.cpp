/*
 * Parses the command line, then runs one mode: help, version, level maker, replay or the normal
 * game. Help, version and bad options end before a host or window exists. The other modes share
 * one start: script, host, content backends, a window unless headless, then host.Start. Exceptions
 * caught here return 2; otherwise the chosen mode supplies the exit code.
 */
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/GameHost.h"
#include "app/LevelMaker.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "app/ScriptRecorder.h"
#include "app/WindowBackend.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/MallocTuning.h"
#include "platform/QuitSignals.h"
#include "platform/sdl/SdlBackends.h"

int main(int argc, char** argv) {
    platform::TuneMallocForLongRuns();
    platform::InstallQuitSignals();
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "quibble: %s\n%s", e.what(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quibble %s\n", QUIBBLE_VERSION);
        return 0;
    }
    try {
        std::vector<ScriptEvent> script;
        // Loaded before the host and window exist, so a script that throws ends the run with
        // nothing opened.
        if (!options.script.empty()) {
            script = LoadScript(options.script);
        }
        GameHost host;
        // Fonts are checked before a window opens: a missing one stops the start with its
        // file and package, and no half-drawn game ever shows. Images, fonts and sound decode
        // the same way headless; only the sound device differs.
        platform::sdl::InstallSdlBackends(!options.headless);
        // Stays null when headless, and Start is handed that null pointer.
        std::unique_ptr<platform::Backend> backend;
        if (!options.headless) {
            backend = CreateWindowBackend(options);
        }
        // Declared after host, so it is destroyed before it, also when an exception leaves the
        // block.
        ReplayDataDir replayDir(options);
        host.Start(options, std::move(backend));
        host.AddScript(std::move(script));
        std::unique_ptr<ScriptRecorder> recorder;
        if (!options.record.empty()) {
            recorder = std::make_unique<ScriptRecorder>(
                options.record, options.level.empty()
                                    ? "recorded by quibble --record; times from the game's start"
                                    : "recorded by quibble --record on " + options.level +
                                          "; times from the level's first frame");
        }
        // A level takes precedence over a replay when both are given.
        if (!options.level.empty()) {
            return RunLevelMaker(host, options.level, recorder.get());
        }
        if (options.replay) {
            const int code = RunReplay(host, *options.replay, options.replayLast, options.wrong);
            host.Shutdown();
            // A replay stopped by a signal reports 128 plus its number, the shell convention:
            // SIGINT (2) gives 130.
            return host.quitSignal() != 0 ? 128 + host.quitSignal() : code;
        }
        return host.Run();
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument derives from std::exception, so its handler must come before the
        // general one.
        std::fprintf(stderr, "quibble: %s\n", e.what());
        return 2;
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());
        return 2;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("quibble: ") + e.what());
        return 2;
    }
}
