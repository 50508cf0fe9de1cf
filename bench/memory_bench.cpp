// Peak memory of the whole game, every level of the catalogue won in a row, as a phone must
// hold it: headless, and in the window (run this under Xvfb for the window figure:
// xvfb-run -a -s '-screen 0 720x1280x24' build/bin/memory_bench). Goal: at most 120 MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "GameProcess.h"

namespace {

constexpr double kGoalMB = 120;

void PeakMemory(benchmark::State& state, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window figure");
        return;
    }
    const std::string all = "1-" + std::to_string(game_process::LevelCount());
    std::vector<std::string> args = {"--replay", all};
    if (!window) {
        args.insert(args.begin(), "--headless");
    }
    game_process::Result r;
    for (auto _ : state) {
        r = game_process::Run(args, "", window);
    }
    const double mb = r.peakMiB * 1.048576;
    state.counters["peak_MB"] = mb;
    state.counters["goal_MB"] = kGoalMB;
    // The GL driver's libraries at the highest sample; what they allocate is in the rest.
    if (r.driverMiB >= 0) {
        state.counters["driver_libs_MB"] = r.driverMiB * 1.048576;
    }
    // Real-time window replays can miss a level on a loaded machine; the peak up to there
    // still says something, but not all of it.
    const char* verdict = mb <= kGoalMB ? "within the goal" : "OVER the goal";
    state.SetLabel(
        r.status == 0 ? verdict : std::string(verdict) + "; the run stopped before the last level");
}

BENCHMARK_CAPTURE(PeakMemory, headless, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(PeakMemory, window, true)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
