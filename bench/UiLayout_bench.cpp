// The UI walk of a frame (CollectUi) over a chain of nested rects, each with an image: every
// rect is laid out once from its parent's, so the cost grows with the depth, not its square.
#include <benchmark/benchmark.h>

#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace {

void CollectDeepChain(benchmark::State& state) {
    platform::World world;
    platform::GameObject* parent = world.CreateObject("Canvas");
    parent->AddComponent<platform::Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        platform::GameObject* go = world.CreateObject("Node", &parent->transform());
        auto* rt = go->AddComponent<platform::RectTransform>();
        rt->StretchToParent();
        rt->sizeDelta = {-4, -4};
        go->transform().localScale = {0.999f, 0.999f, 1};
        go->AddComponent<platform::Image>();
        parent = go;
    }
    platform::UiCollector collector;
    for (auto _ : state) {
        benchmark::DoNotOptimize(collector.Collect(world).data());
    }
    // Per item: flat across depths when each rect is laid out once.
    state.counters["per_item"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(CollectDeepChain)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
