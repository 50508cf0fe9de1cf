#pragma once
// The brush written as the plain loop: every pixel of the stamp's square is visited and tested.
// Kept as the yardstick for the production painter (bit-identical pixels and trigger lists).
#include <algorithm>
#include <cmath>
#include <vector>

#include "puzzles/BrushPainter.h"

namespace brush_reference {

inline int Trunc(float v) {
    constexpr float kLimit = 1 << 24;
    if (!(v == v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

inline bool Holds(const std::vector<int>& list, int i) {
    return std::find(list.begin(), list.end(), i) != list.end();
}

// One disc; sets are tested in order for every newly painted pixel.
inline void MarkPixels(const brush::PixelView& px, platform::Vec2 centre, int thickness,
                       brush::Rgba8 color, float tolerance, std::vector<brush::TriggerSet>& sets) {
    const int cx = Trunc(centre.x), cy = Trunc(centre.y);
    for (int x = cx - thickness; x <= cx + thickness; ++x) {
        for (int y = cy - thickness; y <= cy + thickness; ++y) {
            int64_t sum = int64_t{x - cx} * (x - cx) + int64_t{y - cy} * (y - cy);
            if (std::sqrt(static_cast<float>(sum)) > static_cast<float>(thickness)) {
                continue;
            }
            const bool inside = px.Inside(x, y);
            if (inside && px.At(x, y)[3] > 0) {
                continue;
            }
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            for (auto& set : sets) {
                const auto& points = *set.points;
                for (size_t i = 0; i < points.size(); ++i) {
                    if (points[i].x - tolerance <= fx && fx <= points[i].x + tolerance &&
                        points[i].y - tolerance <= fy && fy <= points[i].y + tolerance &&
                        !Holds(*set.reached, static_cast<int>(i))) {
                        set.reached->push_back(static_cast<int>(i));
                    }
                }
            }
            if (inside) {
                uint8_t* q = px.At(x, y);
                q[0] = color.r;
                q[1] = color.g;
                q[2] = color.b;
                q[3] = color.a;
            }
        }
    }
}

// One frame's stroke from prev to c, stamps every `step` pixels.
inline void Stroke(const brush::PixelView& px, platform::Vec2 prev, platform::Vec2 c, float step,
                   int thickness, brush::Rgba8 color, float tolerance,
                   std::vector<brush::TriggerSet>& sets) {
    if (prev.x * prev.x + prev.y * prev.y < 1e-10f) {
        MarkPixels(px, c, thickness, color, tolerance, sets);
        return;
    }
    float length = platform::Vec2::Distance(prev, c);
    float s = step / std::max(length, 1e-30f);
    for (float t = 0; t <= 1; t += s) {
        MarkPixels(px, prev + (c - prev) * std::clamp(t, 0.0f, 1.0f), thickness, color, tolerance,
                   sets);
        if (t + s == t) {
            break;
        }
    }
}

}  // namespace brush_reference
