// One frame's brush stroke of the drawing puzzle and of the scratch-off puzzle at pen widths 10,
// 20, 45 and 90: the production painter, the plain loop, and the memory floor (memcpy of as
// many bytes as the stroke's union of stamped pixels, read and written). Prints the speed-up
// over the plain loop and the ratio to the floor.
#include <benchmark/benchmark.h>

#include <chrono>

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

// Fixed counts: each iteration's clear costs far more than its strokes, so letting the library
// grow the count until the strokes add up to its minimum time would take minutes.
constexpr int kPainterIterations = 2000, kPlainIterations = 60;

// One band's stroke and trigger points, placed before the clock starts.
struct Band {
    platform::Vec2 from, to;
    std::vector<platform::Vec2> win, fals;
    std::vector<int> winIds, falseIds;
    std::vector<brush::TriggerSet> sets;
};

// Each iteration clears the texture and strokes every band of it, timed by hand from the first
// stroke to the last: the clock then holds nothing but strokes (pausing it costs about as much
// as a stroke of the scratch-off). The time reported is one stroke's.
void Run(benchmark::State& state, const Case& c, bool production) {
    Fixture f(c);
    std::vector<Band> bands(static_cast<size_t>(f.bands));
    for (int b = 0; b < f.bands; ++b) {
        Band& band = bands[static_cast<size_t>(b)];
        f.Place(c, b, band.from, band.to);
        band.win = f.winPts;
        band.fals = f.falsePts;
        band.sets = {{&band.win, &band.winIds}};
        if (!band.fals.empty()) {
            band.sets.push_back({&band.fals, &band.falseIds});
        }
    }
    brush::Painter painter;
    const brush::Rgba8 white{};
    uint64_t visits = 0;
    for (auto _ : state) {
        std::fill(f.pixels.begin(), f.pixels.end(), 0);
        for (Band& band : bands) {
            band.winIds.clear();
            band.falseIds.clear();
        }
        const auto start = std::chrono::steady_clock::now();
        for (Band& band : bands) {
            if (production) {
                brush::DirtyRect dirty;
                painter.Stroke(f.view, band.from, band.to, c.step, c.width, white, c.tolerance,
                               band.sets, dirty);
            } else {
                brush_reference::Stroke(f.view, band.from, band.to, c.step, c.width, white,
                                        c.tolerance, band.sets);
            }
        }
        benchmark::DoNotOptimize(f.pixels.data());
        benchmark::ClobberMemory();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / static_cast<double>(bands.size()));
        visits += brush::Painter::VisitCount(
            brush_cases::StampCount(bands[0].from, bands[0].to, c.step), c.width);
    }
    // Both count the plain loop's (2r + 1)² visits per stamp, so the two rates compare directly.
    state.counters["pixels_visited/s"] =
        benchmark::Counter(double(visits), benchmark::Counter::kIsRate);
}

// Pixels in the union of one stroke's discs: the first band, painted on a clear texture.
size_t UnionPixels(const Case& c) {
    Fixture f(c);
    platform::Vec2 from, to;
    f.Place(c, 0, from, to);
    auto sets = f.Sets();
    brush_reference::Stroke(f.view, from, to, c.step, c.width, {}, c.tolerance, sets);
    size_t n = 0;
    for (size_t i = 3; i < f.pixels.size(); i += 4) {
        n += f.pixels[i] != 0;
    }
    return n;
}

// Copies as many bytes as one stroke's union. Hot: the same two buffers every time, so they
// stay in cache. Banded: from and into the band that the stroke would paint, band after band
// in two textures of the stroke's size, so the bytes come from as far as the stroke's pixels.
void Floor(benchmark::State& state, const Case& c, size_t pixels, bool banded) {
    Fixture src(c), dst(c);
    std::vector<uint8_t> hotSrc(pixels * 4, 1), hotDst(pixels * 4, 0);
    const size_t bandBytes = size_t(dst.bandHeight) * c.size * 4;
    int band = 0;
    for (auto _ : state) {
        uint8_t* to = hotDst.data();
        const uint8_t* from = hotSrc.data();
        if (banded) {
            if (band == dst.bands) {
                band = 0;
            }
            to = dst.pixels.data() + band * bandBytes;
            from = src.pixels.data() + band * bandBytes;
            ++band;
        }
        std::memcpy(to, from, pixels * 4);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = double(pixels);
}

// Copies the union's bytes into the stroke's own rows, run by run, from a hot buffer, in the
// painter's conditions (the texture cleared before every round of bands, timed by hand). This is
// what writing the stroke's pixels costs at all, with nothing to test: the floor of its access
// pattern.
void RowsFloor(benchmark::State& state, const Case& c) {
    Fixture f(c), painted(c);
    std::vector<brush::RowSpan> runs;
    for (int b = 0; b < painted.bands; ++b) {
        platform::Vec2 from, to;
        painted.Place(c, b, from, to);
        auto sets = painted.Sets();
        brush_reference::Stroke(painted.view, from, to, c.step, c.width, {}, c.tolerance, sets);
    }
    for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size;) {
            if (painted.view.At(x, y)[3] == 0) {
                ++x;
                continue;
            }
            const int a = x;
            while (x < c.size && painted.view.At(x, y)[3] != 0) {
                ++x;
            }
            runs.push_back({y, a, x - 1});
        }
    }
    const std::vector<uint8_t> hot(size_t(c.size) * 4, 255);
    for (auto _ : state) {
        std::fill(f.pixels.begin(), f.pixels.end(), 0);
        const auto start = std::chrono::steady_clock::now();
        for (const brush::RowSpan& r : runs) {
            std::memcpy(f.view.At(r.a, r.y), hot.data(), size_t(r.b - r.a + 1) * 4);
        }
        benchmark::DoNotOptimize(f.pixels.data());
        benchmark::ClobberMemory();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / f.bands);
    }
    state.counters["runs_per_stroke"] = double(runs.size()) / f.bands;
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
            // The painter's runs carry "/iterations:N/manual_time".
            std::string name = r.run_name.str();
            name = name.substr(0, name.find("/iterations:"));
            times[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Named {
    const char* name;
    Case base;
};

}  // namespace

int main(int argc, char** argv) {
    const Named kinds[] = {{"Gameplay_Vetranh", brush_cases::kVetranh},
                           {"Gameplay_Erase", brush_cases::kErase}};
    for (const Named& k : kinds) {
        for (int width : brush_cases::kWidths) {
            const Case c = brush_cases::WithWidth(k.base, width);
            const std::string n = std::string(k.name) + "/" + std::to_string(width);
            benchmark::RegisterBenchmark((n + "/painter").c_str(),
                                         [c](benchmark::State& s) { Run(s, c, true); })
                ->UseManualTime()
                ->Iterations(kPainterIterations);
            benchmark::RegisterBenchmark((n + "/plain").c_str(),
                                         [c](benchmark::State& s) { Run(s, c, false); })
                ->UseManualTime()
                ->Iterations(kPlainIterations);
            const size_t pixels = UnionPixels(c);
            benchmark::RegisterBenchmark((n + "/floor").c_str(), [c, pixels](benchmark::State& s) {
                Floor(s, c, pixels, false);
            });
            benchmark::RegisterBenchmark(
                (n + "/floor_banded").c_str(),
                [c, pixels](benchmark::State& s) { Floor(s, c, pixels, true); });
            benchmark::RegisterBenchmark((n + "/floor_rows").c_str(),
                                         [c](benchmark::State& s) { RowsFloor(s, c); })
                ->UseManualTime()
                ->Iterations(kPainterIterations);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& n) {
        auto it = reporter.times.find(n);
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    std::printf("%-18s %5s %8s %9s %7s %7s %7s %8s %7s %7s %7s\n", "stroke", "width", "painter",
                "plain", "floor", "banded", "rows", "speed-up", "/floor", "/banded", "/rows");
    auto ratio = [](double t, double base) { return base > 0 ? t / base : 0.0; };
    for (const Named& k : kinds) {
        for (int width : brush_cases::kWidths) {
            const std::string n = std::string(k.name) + "/" + std::to_string(width);
            const double fast = time(n + "/painter"), slow = time(n + "/plain"),
                         floor = time(n + "/floor"), banded = time(n + "/floor_banded"),
                         rows = time(n + "/floor_rows");
            if (fast <= 0) {
                continue;
            }
            std::printf("%-18s %5d %8.0f %9.0f %7.0f %7.0f %7.0f %7.1fx %6.1fx %6.1fx %6.1fx\n",
                        k.name, width, fast, slow, floor, banded, rows, ratio(slow, fast),
                        ratio(fast, floor), ratio(fast, banded), ratio(fast, rows));
        }
    }
    std::printf(
        "(times in ns; floor: memcpy of the union's bytes in cache, banded: from and into "
        "the stroke's band, rows: into the stroke's own rows, run by run; goals: %s at 45 and "
        "%s at 20 within 4x the floor, %s at least 10x the plain loop at every width)\n",
        kinds[0].name, kinds[1].name, kinds[1].name);
    benchmark::Shutdown();
    return 0;
}
