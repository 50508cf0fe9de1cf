// Laying out a question (breaking it into lines, best fit) with the real fonts, as a label
// does each time its text or size changes: the question card's box, font and sizes. Besides
// the time, the counters say how many measurements a layout takes and of how many bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/ui/TextLayout.h"

namespace {

// The real fonts, counting what layout asks them to measure: the counts do not depend on the
// machine's load.
class CountingFonts : public platform::TextRasterizer {
public:
    int MeasureWidth(const platform::FontKey& f, std::string_view s) override {
        ++measures;
        bytes += s.size();
        return fonts_.MeasureWidth(f, s);
    }
    int LineSkip(const platform::FontKey& f) override { return fonts_.LineSkip(f); }
    platform::DecodedImage RenderLine(const platform::FontKey& f, std::string_view s) override {
        return fonts_.RenderLine(f, s);
    }
    platform::DecodedImage RenderEmoji(std::string_view s) override {
        return fonts_.RenderEmoji(s);
    }
    uint64_t measures = 0, bytes = 0;

private:
    platform::sdl::SdlTextRasterizer fonts_;
};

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
    static CountingFonts fonts;
    const Question& q = kQuestions[state.range(0)];
    platform::TextLayoutInput in;
    in.text = q.text;
    in.font = {q.language, true, 58};
    in.boxWidth = 920;
    in.boxHeight = 200;
    in.bestFit = true;
    in.minSize = 28;
    const uint64_t measures = fonts.measures, bytes = fonts.bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::LayoutText(fonts, in));
    }
    const double n = double(state.iterations());
    state.counters["measures"] = double(fonts.measures - measures) / n;
    state.counters["bytes_measured"] = double(fonts.bytes - bytes) / n;
    state.SetLabel(q.text);
}

BENCHMARK(QuestionLayout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
