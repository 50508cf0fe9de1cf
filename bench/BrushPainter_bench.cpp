// One frame's brush stroke of the drawing puzzle and of the scratch-off puzzle, production
// painter against the plain loop. Prints pixels visited per second and the speed-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "BrushReference.h"
#include "puzzles/BrushPainter.h"

namespace {

struct Case {
    int size;
    float length;
    int width;
    float step;
    float tolerance;
    int winPoints;
    int falsePoints;
};

// Gameplay_Vetranh: 500 px at Pen_Width 45 on 1024², 3 win and 3 false points.
constexpr Case kVetranh{1024, 500, 45, 5, 10, 3, 3};
// Gameplay_Erase: 100 px at penWidth 20, stamps every 30 px (the default stepCount).
constexpr Case kErase{1024, 100, 20, 30, 0.5f, 3, 0};

// Each iteration strokes a fresh band of the texture; the texture is cleared (outside the
// timing) once every band has been used, so pausing the clock stays rare.
struct Fixture {
    std::vector<uint8_t> pixels;
    brush::PixelView view;
    std::vector<platform::Vec2> winPts, falsePts;
    std::vector<int> winIds, falseIds;
    int bandHeight;
    int bands;

    explicit Fixture(const Case& c) : pixels(size_t(c.size) * c.size * 4, 0) {
        view = {pixels.data(), c.size * 4, c.size, c.size};
        bandHeight = 2 * c.width + 40;
        bands = c.size / bandHeight;
    }
    // The stroke of band b: a slight slope, win points on it and false points near it.
    void Place(const Case& c, int b, platform::Vec2& from, platform::Vec2& to) {
        const float y = static_cast<float>(b * bandHeight + c.width + 5);
        from = {c.size * 0.5f - c.length * 0.5f, y};
        to = {from.x + c.length, y + 14};
        winPts.clear();
        falsePts.clear();
        winIds.clear();
        falseIds.clear();
        for (int i = 0; i < c.winPoints; ++i) {
            float t = (i + 0.5f) / c.winPoints;
            winPts.push_back({std::nearbyint(from.x + (to.x - from.x) * t),
                              std::nearbyint(from.y + (to.y - from.y) * t) + 20});
        }
        for (int i = 0; i < c.falsePoints; ++i) {
            float t = (i + 0.5f) / c.falsePoints;
            falsePts.push_back({std::nearbyint(from.x + (to.x - from.x) * t),
                                std::nearbyint(from.y) + (i == 1 ? 50.0f : -60.0f)});
        }
    }
    std::vector<brush::TriggerSet> Sets() {
        std::vector<brush::TriggerSet> s{{&winPts, &winIds}};
        if (!falsePts.empty()) {
            s.push_back({&falsePts, &falseIds});
        }
        return s;
    }
};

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
    state.counters["pixels_visited/s"] =
        benchmark::Counter(double(visits), benchmark::Counter::kIsRate);
}

// Remembers each run's time so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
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
