#pragma once
// Runs the real quibble binary (next to the benchmark) as a child process, for the benchmarks
// that measure a whole run: its start-up time and its peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Config.h"

extern char** environ;

namespace game_process {

inline std::string Binary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quibble").string();
}

// Catalogue positions 0..N-1, one per level template.
inline int LevelCount() {
    int n = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(platform::Config::AssetsDir() + "/levels")) {
        const std::string name = e.path().filename().string();
        n += name.rfind("level_", 0) == 0 && e.path().extension() == ".json" ? 1 : 0;
    }
    return n;
}

struct Result {
    int status = -1;          // exit status, or -1 when it did not exit normally
    double peakMiB = 0;       // the child's own peak resident set
    double markSeconds = -1;  // from the start to the first stderr line holding the mark
};

// Starts quibble with the arguments in a throw-away data directory. With a mark, stops the
// child as soon as a stderr line contains it; otherwise waits for its exit.
inline Result Run(std::vector<std::string> args, const std::string& mark = "") {
    char dir[] = "/tmp/quibble-bench-XXXXXX";
    Result r;
    if (!mkdtemp(dir)) {
        return r;
    }
    args.insert(args.begin(), {Binary(), "--data-dir", dir});
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int err[2];
    if (pipe(err) != 0) {
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        return r;
    }
    FILE* lines = fdopen(err[0], "r");
    char buf[4096];
    while (std::fgets(buf, sizeof buf, lines)) {
        if (!mark.empty() && std::string(buf).find(mark) != std::string::npos) {
            r.markSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            kill(pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::fclose(lines);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakMiB = usage.ru_maxrss / 1024.0;
    std::filesystem::remove_all(dir);
    return r;
}

}  // namespace game_process
