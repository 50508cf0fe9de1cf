// Boot: process start to the first frame of the first level ("level_start" is reported in
// that frame), headless, median of several runs. Goal: at most 300 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameProcess.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

constexpr double kGoalMs = 300;

// A replay shows its first level once the remote settings have answered, which the stand-in
// does after the deployment's fetchLatencyMs (300 ms in dev.json): here it answers at once,
// so that the time is the game's own.
std::string ConfigAnsweringAtOnce() {
    platform::Json config =
        platform::ReadJsonFile(std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json");
    config["remoteConfig"]["fetchLatencyMs"] = 0;
    const std::string path =
        (std::filesystem::temp_directory_path() / "quibble-boot-bench.json").string();
    platform::WriteTextFileAtomic(path, config.dump(2));
    return path;
}

void BootToFirstLevel(benchmark::State& state) {
    const std::string config = ConfigAnsweringAtOnce();
    for (auto _ : state) {
        const game_process::Result r =
            game_process::Run({"--headless", "--replay", "1", "--config", config}, "level_start");
        if (r.markSeconds < 0) {
            state.SkipWithError("the first level never started");
            return;
        }
        state.SetIterationTime(r.markSeconds);
    }
    std::filesystem::remove(config);
    state.counters["goal_ms"] = kGoalMs;
}

BENCHMARK(BootToFirstLevel)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
