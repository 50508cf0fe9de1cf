#pragma once
// The strokes that the brush benchmarks time; the brush test checks the production painter
// against the plain loop on exactly these.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "puzzles/BrushPainter.h"

namespace brush_cases {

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

// The pen widths that the benchmark and the brush test go through.
constexpr int kWidths[] = {10, 20, 45, 90};
inline Case WithWidth(Case c, int width) {
    c.width = width;
    return c;
}

// Stamps of one stroke, counted as the plain loop steps.
inline size_t StampCount(platform::Vec2 from, platform::Vec2 to, float step) {
    float s = step / std::max(platform::Vec2::Distance(from, to), 1e-30f);
    size_t n = 0;
    for (float t = 0; t <= 1; t += s) {
        ++n;
        if (t + s == t) {
            break;
        }
    }
    return n;
}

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
    // The stroke of band b: a slight slope, win points within reach of its discs, one false
    // point within reach and the others just out of it.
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
            winPts.push_back(
                {std::nearbyint(from.x + (to.x - from.x) * t),
                 std::nearbyint(from.y + (to.y - from.y) * t) + static_cast<float>(c.width / 2)});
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

}  // namespace brush_cases
