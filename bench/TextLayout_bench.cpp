// Laying out a question (breaking it into lines, best fit) with the real fonts, as a label
// does each time its text or size changes: the question card's box, font and sizes.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/ui/TextLayout.h"

namespace {

struct Question {
    int language;
    const char* text;
};

const Question kQuestions[] = {
    {0, "Which is heavier: a ton of feathers or a kilo of iron? Tap it!"},
    {4, "У фермера 17 овец. Убежали все — кроме 9. Сколько овец осталось?"},
    {7, "3頭のうち馬は2頭だけ。スポンジでこすって、残りの1頭の正体をあばこう！"},
    {3, "农夫有17只羊。除了9只以外都跑掉了。还剩几只？"},
};

void QuestionLayout(benchmark::State& state) {
    static auto fonts = std::make_shared<platform::sdl::SdlTextRasterizer>();
    const Question& q = kQuestions[state.range(0)];
    platform::TextLayoutInput in;
    in.text = q.text;
    in.font = {q.language, true, 58};
    in.boxWidth = 920;
    in.boxHeight = 200;
    in.bestFit = true;
    in.minSize = 28;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::LayoutText(*fonts, in));
    }
    state.SetLabel(q.text);
}

BENCHMARK(QuestionLayout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
