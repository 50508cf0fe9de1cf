// "log" events through OstrelLogger to the local telemetry server at 10,000 events per second.
// The time reported is the main thread's cost of one report (the fan-out, the wire map, the
// queueing, and its share of the frame's hand-over to the network and journal threads); the
// rest of the frames between events is not counted. Needs node and
// tools/telemetry-server/node_modules (scripts/setup).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/sdl/SdlBackends.h"
#include "telemetry/AdjustLogger.h"
#include "telemetry/FirebaseLogger.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/ServerLogger.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// tools/telemetry-server/server.js on a free port, its output in a file we read.
class Server {
public:
    bool Start(const fs::path& dir) {
        out_ = dir / "server.jsonl";
        const std::string script =
            std::string(QUIBBLE_SOURCE_DIR) + "/tools/telemetry-server/server.js";
        if (!fs::exists(std::string(QUIBBLE_SOURCE_DIR) + "/tools/telemetry-server/node_modules")) {
            error = "tools/telemetry-server/node_modules is missing (run scripts/setup)";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::string port = "0";
        const char* argv[] = {"node", script.c_str(), "--port", port.c_str(), nullptr};
        int rc = posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            error = "node could not be started";
            return false;
        }
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            std::ifstream in(out_);
            std::string line;
            if (std::getline(in, line) && line.find("\"listening\"") != std::string::npos) {
                auto j = nlohmann::json::parse(line, nullptr, false);
                if (!j.is_discarded()) {
                    port_ = j.value("port", 0);
                    return port_ != 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        error = "the server did not start listening";
        return false;
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }
    // "log" messages the server has written so far.
    int64_t LogsReceived() const {
        std::ifstream in(out_);
        std::string line;
        int64_t n = 0;
        while (std::getline(in, line)) {
            if (line.find("\"type\":\"message\"") != std::string::npos &&
                line.find("\"event\":\"log\"") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
    std::string error;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    fs::path out_;
};

template <class... Loggers>
void LogAtTenThousandPerSecond(benchmark::State& state) {
    platform::Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("quibble-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        Server server;
        if (!server.Start(dir)) {
            state.SkipWithError(server.error.c_str());
            return;
        }
        GameHost host;
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
        platform::sdl::InstallSdlBackends(false);
        host.Start(o, nullptr, "");
        platform::Json root = platform::Config::Root();
        root["telemetry"]["serverAddress"] = server.Url();
        platform::Config::Set(root);
        platform::GameObject* go = host.world().CreateObject("Telemetry");
        go->SetActive(false);
        go->AddComponent<OstrelLogger>();
        (go->AddComponent<Loggers>(), ...);
        go->SetActive(true);
        auto connectBy = Clock::now() + std::chrono::seconds(10);
        while (!ServerLogger::Instance->IsConnected() && Clock::now() < connectBy) {
            host.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ServerLogger::Instance->IsConnected()) {
            state.SkipWithError("no connection to the local server");
            return;
        }
        const int64_t before = server.LogsReceived();

        constexpr auto kSlot = std::chrono::microseconds(100);  // 10,000 per second
        auto next = Clock::now();
        int level = 0;
        double handOvers = 0;
        double handOverCpu = 0;
        std::vector<double> costs;
        costs.reserve(static_cast<size_t>(state.max_iterations));
        for (auto _ : state) {
            auto t0 = Clock::now();
            OstrelLogger::Instance->Log("log_play",
                                        LogParams{"level", ++level, "mode", 0, "state", "WIN"});
            auto t1 = Clock::now();
            double cost = std::chrono::duration<double>(t1 - t0).count();
            costs.push_back(cost);
            // A frame now and then, as the game would run them between reports. The frame's
            // hand-over of the queued reports to the network and journal threads is their cost
            // too: it is timed and counted with the report before the frame.
            if (level % 160 == 0) {
                auto h0 = Clock::now();
                const double c0 = ThreadCpuSeconds();
                platform::MainThread::HandOver();
                const double handOver = std::chrono::duration<double>(Clock::now() - h0).count();
                handOvers += handOver;
                handOverCpu += ThreadCpuSeconds() - c0;
                cost += handOver;
                host.StepFrames(1);
            }
            state.SetIterationTime(cost);
            next += kSlot;
            while (Clock::now() < next) {
            }
        }
        // Let the network thread deliver what was sent before counting.
        auto drainBy = Clock::now() + std::chrono::seconds(10);
        while (server.LogsReceived() - before < level && Clock::now() < drainBy) {
            host.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The mean above counts the rare preemption of a busy machine; the median is the typical
        // cost of a report.
        std::sort(costs.begin(), costs.end());
        auto at = [&](double q) {
            return costs[static_cast<size_t>(q * (costs.size() - 1))] * 1e6;
        };
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        // Per report. The wall time includes a busy machine giving the main thread's core to the
        // thread it just woke; the CPU time is what the hand-over itself costs.
        state.counters["handover_us"] = handOvers * 1e6 / std::max(level, 1);
        state.counters["handover_cpu_us"] = handOverCpu * 1e6 / std::max(level, 1);
        state.counters["sent"] = level;
        state.counters["received"] = static_cast<double>(server.LogsReceived() - before);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The same report with the socket client replaced by one that drops every event: what the
// telemetry code itself costs, without the hand-off to the network thread.
class DropEverything : public ISocketManager {
public:
    void Open() override {}
    void Close() override {}
    std::string Id() const override { return {}; }
    void SetQuery(const std::string&, const std::string&) override {}
    void RemoveQuery(const std::string&) override {}
    void Emit(const std::string&, platform::Json args) override { benchmark::DoNotOptimize(args); }
    void EmitWithAck(const std::string&, platform::Json args, AckHandler) override {
        benchmark::DoNotOptimize(args);
    }
    HandlerId On(const std::string&, EventHandler) override { return 0; }
    HandlerId On(SocketEventType, std::function<void()>) override { return 0; }
    HandlerId OnAny(AnyHandler) override { return 0; }
    void Off(HandlerId) override {}
};

void LogWithoutNetwork(benchmark::State& state) {
    platform::Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("quibble-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ISocketManager::SetFactory(
        [](const ISocketManager::Options&) { return std::make_shared<DropEverything>(); });
    {
        GameHost host;
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
        platform::sdl::InstallSdlBackends(false);
        host.Start(o, nullptr, "");
        platform::GameObject* go = host.world().CreateObject("Telemetry");
        go->SetActive(false);
        go->AddComponent<OstrelLogger>();
        go->AddComponent<ServerLogger>();
        go->SetActive(true);
        int level = 0;
        for (auto _ : state) {
            OstrelLogger::Instance->Log("log_play",
                                        LogParams{"level", ++level, "mode", 0, "state", "WIN"});
        }
    }
    ISocketManager::SetFactory({});
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(LogWithoutNetwork)->Name("Log/ServerLoggerWithoutNetwork")->Unit(benchmark::kMicrosecond);

// The server client alone, and the game's full fan-out (server, attribution, analytics).
BENCHMARK(LogAtTenThousandPerSecond<ServerLogger>)
    ->Name("Log/ServerLogger")
    ->UseManualTime()
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LogAtTenThousandPerSecond<ServerLogger, AdjustLogger, FirebaseLogger>)
    ->Name("Log/FullFanOut")
    ->UseManualTime()
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
