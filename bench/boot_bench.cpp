// Boot: process start to the first frame of the first level ("level_start" is reported in
// that frame), headless, median of several runs. Goal: at most 300 ms.
#include <benchmark/benchmark.h>

#include "GameProcess.h"

namespace {

constexpr double kGoalMs = 300;

void BootToFirstLevel(benchmark::State& state) {
    for (auto _ : state) {
        const game_process::Result r =
            game_process::Run({"--headless", "--replay", "0"}, "level_start");
        if (r.markSeconds < 0) {
            state.SkipWithError("the first level never started");
            return;
        }
        state.SetIterationTime(r.markSeconds);
    }
    state.counters["goal_ms"] = kGoalMs;
}

BENCHMARK(BootToFirstLevel)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
