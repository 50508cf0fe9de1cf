#pragma once
// Runs the real quibble binary (next to the benchmark) as a child process, for the benchmarks
// that measure a whole run: its start-up time and its peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Config.h"

extern char** environ;

namespace game_process {

inline std::string Binary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quibble").string();
}

// The number of levels, one per level template (numbered 1..N).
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
    // With sampling: the resident pages of the GL driver's own libraries (code, data and their
    // copied pages) at the sample of the highest resident set, or -1 when none was taken.
    double driverMiB = -1;
};

// The GL driver's libraries: Mesa's and the LLVM it compiles shaders with.
inline bool IsDriverLibrary(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (const char* lib : {"libLLVM", "libGL.", "libGLX", "libGLdispatch", "libglapi", "libEGL",
                            "libgallium", "libdrm", "libxshmfence"}) {
        if (name.rfind(lib, 0) == 0) {
            return true;
        }
    }
    return path.find("/dri/") != std::string::npos;
}

// Resident kB of a process, or -1 once it is gone.
inline long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> kb;
            break;
        }
        in.ignore(1 << 12, '\n');
    }
    return kb;
}

// Resident kB of the driver's library mappings in a process's smaps.
inline long DriverKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool driver = false;
    long kb = 0;
    while (std::getline(in, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            kb += driver ? std::stol(line.substr(4)) : 0;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find('-') < line.find(' ')) {
            // A mapping's header: its path, if any, is the sixth field.
            const size_t path = line.find('/');
            driver = path != std::string::npos && IsDriverLibrary(line.substr(path));
        }
    }
    return kb;
}

// Samples a running process's resident set until stopped, and the driver's share of it at the
// highest sample.
class DriverSampler {
public:
    explicit DriverSampler(pid_t pid) : thread_([this, pid] { Loop(pid); }) {}
    ~DriverSampler() { Stop(); }
    DriverSampler(const DriverSampler&) = delete;
    DriverSampler& operator=(const DriverSampler&) = delete;
    // Stops and returns the driver's MiB at the highest sample, or -1.
    double Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        return driverKiB_ < 0 ? -1 : driverKiB_ / 1024.0;
    }

private:
    void Loop(pid_t pid) {
        long highest = 0;
        while (!stop_) {
            const long rss = ResidentKiB(pid);
            // Only a higher sample is read in full: smaps costs the child little this way.
            if (rss > highest) {
                const long driver = DriverKiB(pid);
                if (driver > 0) {
                    highest = rss;
                    driverKiB_ = driver;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    std::atomic<bool> stop_{false};
    long driverKiB_ = -1;
    std::thread thread_;
};

// Starts quibble with the arguments in a throw-away data directory. With a mark, stops the
// child as soon as a stderr line contains it; otherwise waits for its exit. With sampleDriver,
// also measures the GL driver's share (driverMiB).
inline Result Run(std::vector<std::string> args, const std::string& mark = "",
                  bool sampleDriver = false) {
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
    std::unique_ptr<DriverSampler> sampler;
    if (sampleDriver) {
        sampler = std::make_unique<DriverSampler>(pid);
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
    // Before the child is reaped, so that its pid cannot name another process yet.
    if (sampler) {
        r.driverMiB = sampler->Stop();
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
