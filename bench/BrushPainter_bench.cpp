// One frame's brush stroke of the drawing puzzle and of the scratch-off puzzle, production
// painter against the plain loop. Prints pixels visited per second and the speed-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "BrushCases.h"
#include "BrushReference.h"
#include "puzzles/BrushPainter.h"

namespace {

using brush_cases::Case;
using brush_cases::Fixture;
using brush_cases::kErase;
using brush_cases::kVetranh;

void Run(benchmark::State& state, const Case& c, bool production) {
    Fixture f(c);
    brush::Painter painter;
    const brush::Rgba8 white{};
    uint64_t visits = 0;
    int band = 0;
    for (auto _ : state) {
        if (band == f.bands) {
            state.PauseTiming();
            std::fill(f.pixels.begin(), f.pixels.end(), 0);
            band = 0;
            state.ResumeTiming();
        }
        platform::Vec2 from, to;
        f.Place(c, band++, from, to);
        auto sets = f.Sets();
        auto centres = brush::StrokeCentres(from, to, c.step);
        if (production) {
            brush::DirtyRect dirty;
            painter.Stroke(f.view, centres, c.width, white, c.tolerance, sets, dirty);
        } else {
            brush_reference::Stroke(f.view, from, to, c.step, c.width, white, c.tolerance, sets);
        }
        benchmark::DoNotOptimize(f.pixels.data());
        visits += brush::Painter::VisitCount(centres.size(), c.width);
    }
    // Both count the plain loop's (2r + 1)² visits per stamp, so the two rates compare directly.
    state.counters["pixels_visited/s"] =
        benchmark::Counter(double(visits), benchmark::Counter::kIsRate);
}

// Remembers each run's time so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // With repetitions, the median stands for the run.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") {
                continue;
            }
            times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Gameplay_Vetranh.PenBrush",
                                 [](benchmark::State& s) { Run(s, kVetranh, true); });
    benchmark::RegisterBenchmark("Gameplay_Vetranh.PenBrush/reference",
                                 [](benchmark::State& s) { Run(s, kVetranh, false); });
    benchmark::RegisterBenchmark("Gameplay_Erase.PenBrush",
                                 [](benchmark::State& s) { Run(s, kErase, true); });
    benchmark::RegisterBenchmark("Gameplay_Erase.PenBrush/reference",
                                 [](benchmark::State& s) { Run(s, kErase, false); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"Gameplay_Vetranh.PenBrush", "Gameplay_Erase.PenBrush"}) {
        auto fast = reporter.times.find(name);
        auto slow = reporter.times.find(std::string(name) + "/reference");
        if (fast != reporter.times.end() && slow != reporter.times.end() && fast->second > 0) {
            std::printf("%s: %.1fx faster than the plain loop\n", name,
                        slow->second / fast->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
