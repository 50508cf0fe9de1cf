// The production brush against the plain loop kept with the benchmark: same pixels, same
// trigger lists in the same order, over random strokes that cross the texture's edges.
#include "puzzles/BrushPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../../bench/BrushCases.h"
#include "../../bench/BrushReference.h"

namespace {

using platform::Vec2;

struct Canvas {
    int w, h;
    std::vector<uint8_t> bytes;
    Canvas(int w_, int h_) : w(w_), h(h_), bytes(size_t(w_) * h_ * 4, 0) {}
    brush::PixelView View() { return {bytes.data(), w * 4, w, h}; }
};

struct Scene {
    std::vector<Vec2> a, b;
    std::vector<int> ra, rb;
    std::vector<brush::TriggerSet> Sets() { return {{&a, &ra}, {&b, &rb}}; }
};

void RandomStrokesMatchThePlainLoop() {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-30, 150);
    struct Params {
        int radius;
        float step;
        float tolerance;
        brush::Rgba8 color;
    };
    // A transparent colour leaves every pixel unpainted, so later stamps meet triggers anew.
    const brush::Rgba8 white{}, clear{10, 20, 30, 0};
    for (Params p :
         {Params{20, 30, 0.5f, white}, Params{45, 5, 10, white}, Params{7, 2.5f, 3.7f, white},
          Params{0, 1, 0.5f, white}, Params{12, 40, 0, white}, Params{10, 30, 2, white},
          Params{90, 30, 4, white}, Params{9, 3, 6, clear}, Params{33, 7, 1, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(p.radius);
        Canvas ref(120, 90), prod(120, 90);
        Scene sr, sp;
        for (int i = 0; i < 12; ++i) {
            Vec2 t{std::nearbyint(pos(rng)), std::nearbyint(pos(rng))};
            (i % 2 ? sr.b : sr.a).push_back(t);
        }
        sp.a = sr.a;
        sp.b = sr.b;
        // A pre-painted patch of another colour is left alone by both.
        for (int y = 40; y < 50; ++y) {
            for (int x = 10; x < 30; ++x) {
                for (Canvas* c : {&ref, &prod}) {
                    uint8_t* q = c->View().At(x, y);
                    q[0] = 9;
                    q[3] = 7;
                }
            }
        }
        brush::Painter painter;
        Vec2 prev{0, 0};
        for (int frame = 0; frame < 40; ++frame) {
            Vec2 c{std::nearbyint(pos(rng)), std::nearbyint(pos(rng))};
            if (frame % 9 == 0) {
                prev = {0, 0};  // a new touch
            }
            auto setsR = sr.Sets();
            auto setsP = sp.Sets();
            brush_reference::Stroke(ref.View(), prev, c, p.step, p.radius, p.color, p.tolerance,
                                    setsR);
            brush::DirtyRect dirty;
            const std::vector<uint8_t> before = prod.bytes;
            painter.Stroke(prod.View(), prev, c, p.step, p.radius, p.color, p.tolerance, setsP,
                           dirty);
            prev = c;
            ASSERT_EQ(ref.bytes, prod.bytes) << "frame " << frame;
            // What is uploaded is the dirty rectangle: every changed pixel must be in it.
            for (int y = 0; y < prod.h; ++y) {
                for (int x = 0; x < prod.w; ++x) {
                    const size_t at = (size_t(y) * prod.w + x) * 4;
                    if (!std::equal(before.begin() + at, before.begin() + at + 4,
                                    prod.bytes.begin() + at)) {
                        ASSERT_TRUE(x >= dirty.x0 && x <= dirty.x1 && y >= dirty.y0 &&
                                    y <= dirty.y1)
                            << "frame " << frame << " pixel " << x << "," << y;
                    }
                }
            }
            ASSERT_EQ(sr.ra, sp.ra) << "frame " << frame;
            ASSERT_EQ(sr.rb, sp.rb) << "frame " << frame;
        }
        if (p.radius >= 7) {
            EXPECT_FALSE(sr.ra.empty());  // the case really tests triggers
        }
    }
}

// Every pixel loop this CPU has, the tails of each included.
TEST(BrushPainter, MatchesPlainLoopOnRandomStrokes) {
    using brush::FillKernel;
    for (FillKernel k :
         {FillKernel::Scalar, FillKernel::Sse2, FillKernel::Avx2, FillKernel::Avx512}) {
        SCOPED_TRACE(static_cast<int>(k));
        if (!brush::UseFillKernel(k)) {
            continue;
        }
        RandomStrokesMatchThePlainLoop();
    }
    brush::UseBestFillKernel();
}

// The benchmarked strokes at every benchmarked width, band after band, then all again over the
// painted texture.
TEST(BrushPainter, MatchesPlainLoopOnTheBenchmarkStrokes) {
    std::vector<brush_cases::Case> cases;
    for (const brush_cases::Case& base : {brush_cases::kVetranh, brush_cases::kErase}) {
        for (int width : brush_cases::kWidths) {
            cases.push_back(brush_cases::WithWidth(base, width));
        }
    }
    for (const brush_cases::Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.step);
        brush_cases::Fixture ref(c), prod(c);
        brush::Painter painter;
        int reachedWin = 0, reachedFalse = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int b = 0; b < ref.bands; ++b) {
                Vec2 from, to;
                ref.Place(c, b, from, to);
                prod.Place(c, b, from, to);
                auto setsR = ref.Sets();
                auto setsP = prod.Sets();
                brush_reference::Stroke(ref.view, from, to, c.step, c.width, {}, c.tolerance,
                                        setsR);
                brush::DirtyRect dirty;
                painter.Stroke(prod.view, from, to, c.step, c.width, {}, c.tolerance, setsP, dirty);
                ASSERT_EQ(ref.pixels, prod.pixels) << "pass " << pass << " band " << b;
                ASSERT_EQ(ref.winIds, prod.winIds) << "pass " << pass << " band " << b;
                ASSERT_EQ(ref.falseIds, prod.falseIds) << "pass " << pass << " band " << b;
                if (pass == 0) {
                    reachedWin += static_cast<int>(ref.winIds.size());
                    reachedFalse += static_cast<int>(ref.falseIds.size());
                }
            }
        }
        // At the puzzles' own widths every win point is reached, and one false point in three.
        EXPECT_GT(reachedWin, 0);
        if (c.width == brush_cases::kVetranh.width && c.step == brush_cases::kVetranh.step) {
            EXPECT_EQ(reachedWin, c.winPoints * ref.bands);
            EXPECT_EQ(reachedFalse, c.falsePoints / 3 * ref.bands);
        }
        if (c.width == brush_cases::kErase.width && c.step == brush_cases::kErase.step) {
            EXPECT_EQ(reachedWin, c.winPoints * ref.bands);
        }
    }
}

// Points whose box an earlier stamp of the same stroke crosses: over pixels painted before the
// stroke (left alone), over the texture's edge (counted) and with a transparent colour (which
// leaves every pixel to count again).
TEST(BrushPainter, PointsBehindEarlierStampsMatchThePlainLoop) {
    struct Row {
        Vec2 from, to;
        brush::Rgba8 color;
        std::vector<int> reached;
    };
    const brush::Rgba8 white{}, clear{1, 2, 3, 0};
    for (const Row& r : {
             Row{{60, 30}, {140, 30}, white, {1, 0, 2}},
             Row{{140, 30}, {60, 30}, white, {2, 0, 1}},
             Row{{60, 3}, {140, 3}, white, {3}},
             Row{{60, 30}, {140, 30}, clear, {1, 0, 2}},
         }) {
        SCOPED_TRACE(r.from.x);
        SCOPED_TRACE(r.from.y);
        Canvas ref(200, 60), prod(200, 60);
        // Columns 90..104 of the first point's box are painted already.
        for (Canvas* c : {&ref, &prod}) {
            for (int y = 0; y < 60; ++y) {
                for (int x = 90; x <= 104; ++x) {
                    c->View().At(x, y)[3] = 7;
                }
            }
        }
        Scene sr, sp;
        sr.a = {{100, 30}, {80, 30}, {130, 30}, {100, -2}};
        sp.a = sr.a;
        auto setsR = sr.Sets();
        auto setsP = sp.Sets();
        brush_reference::Stroke(ref.View(), r.from, r.to, 2, 5, r.color, 10, setsR);
        brush::Painter painter;
        brush::DirtyRect dirty;
        painter.Stroke(prod.View(), r.from, r.to, 2, 5, r.color, 10, setsP, dirty);
        EXPECT_EQ(sr.ra, r.reached);
        EXPECT_EQ(sp.ra, sr.ra);
        EXPECT_EQ(prod.bytes, ref.bytes);
    }
}

TEST(BrushPainter, StrokeCentresStepInSingleFloats) {
    struct Row {
        Vec2 prev, c;
        float step;
        std::vector<float> xs;
    };
    for (const Row& r : {
             Row{{10, 5}, {110, 5}, 30, {10, 40, 70, 100}},  // the end is left to the next frame
             Row{{10, 5}, {22, 5}, 5, {10, 15, 20}},
             Row{{10, 5}, {20, 5}, 5, {10, 15, 20}},  // t reaches exactly 1
             Row{{0, 0}, {50, 5}, 5, {50}},           // no previous position
             Row{{10, 5}, {10, 5}, 5, {10}},          // no movement
             Row{{10, 5}, {12, 5}, 30, {10}},         // less than one step
         }) {
        std::vector<Vec2> out{{1, 2}};  // replaced, not appended to
        brush::StrokeCentres(r.prev, r.c, r.step, out);
        ASSERT_EQ(out.size(), r.xs.size()) << r.prev.x << "->" << r.c.x;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i].x, r.xs[i]);
        }
    }
}

TEST(BrushPainter, DiscKeepsItsRimAndSkipsOutsidePixels) {
    Canvas c(50, 50);
    std::vector<Vec2> pts{{30, 10}, {31, 10}, {-3, 10}};
    std::vector<int> reached;
    std::vector<brush::TriggerSet> sets{{&pts, &reached}};
    brush::Painter painter;
    brush::DirtyRect dirty;
    painter.Stamp(c.View(), {10.9f, 10.2f}, 20, {}, 0.5f, sets, dirty);
    // Centre truncated to (10, 10): (30, 10) is on the rim, (31, 10) beyond it, and (-3, 10)
    // lies outside the texture yet still counts.
    EXPECT_EQ(reached, (std::vector<int>{2, 0}));
    EXPECT_EQ(c.View().At(30, 10)[3], 255);
    EXPECT_EQ(c.View().At(31, 10)[3], 0);
    EXPECT_EQ(dirty.x0, 0);
    EXPECT_EQ(dirty.x1, 30);
    EXPECT_EQ(dirty.y0, 0);
    EXPECT_EQ(dirty.y1, 30);
}

TEST(BrushPainter, ToleranceBoxIsInclusiveOnEverySide) {
    struct Case {
        float x, y;
        bool counts;
    };
    // A point at (200, 200) with tolerance 10, one-pixel stamps.
    for (const Case& c : {Case{210, 190, true}, Case{190, 210, true}, Case{211, 200, false},
                          Case{200, 189, false}, Case{189, 211, false}, Case{200, 200, true}}) {
        Canvas canvas(300, 300);
        std::vector<Vec2> pts{{200, 200}};
        std::vector<int> reached;
        std::vector<brush::TriggerSet> sets{{&pts, &reached}};
        brush::Painter painter;
        brush::DirtyRect dirty;
        painter.Stamp(canvas.View(), {c.x, c.y}, 0, {}, 10, sets, dirty);
        EXPECT_EQ(!reached.empty(), c.counts) << c.x << "," << c.y;
    }
}

}  // namespace
