// Rasterising shapes: the span rasteriser of the game against the per-pixel reference, on a
// full-screen gradient and on the content's largest panel.
#include <benchmark/benchmark.h>

#include "ShapeReference.h"
#include "platform/render/Shapes.h"

namespace {

const char* const kShapes[] = {
    "gradient?w=1080&h=1920&color=#fff3d6&color2=#ffd6e0",
    "roundrect?w=1000&h=1250&r=60&color=#fff6e6&border=6&borderColor=#f0d9b5",
    "roundrect?w=260&h=220&r=36&color=#ffffff&border=6&borderColor=#d9c6a5&shadow=8",
    "ring?d=280&t=12&color=#ff4d6d",
};

void Spans(benchmark::State& state) {
    const auto shape = platform::ParseShape(kShapes[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::RasterizeShape(shape));
    }
    state.SetLabel(kShapes[state.range(0)]);
}

void PerPixel(benchmark::State& state) {
    const auto shape = platform::ParseShape(kShapes[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shape_reference::RasterizeShape(shape));
    }
    state.SetLabel(kShapes[state.range(0)]);
}

BENCHMARK(Spans)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PerPixel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
