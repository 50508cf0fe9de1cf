#pragma once
// The per-pixel shape rasteriser the game used before span filling: every pixel evaluates the
// distance function. Kept as the reference that the span rasteriser must match pixel for
// pixel, and as the baseline of Shapes_bench.
#include <algorithm>
#include <cmath>

#include "platform/render/Shapes.h"
#include "platform/render/Texture2D.h"

namespace shape_reference {

using platform::Color;
using platform::DecodedImage;
using platform::ShapeParams;
using platform::ToByte;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline float RoundBox(float px, float py, float hx, float hy, float r) {
    r = std::min({r, hx, hy});
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline DecodedImage RasterizeShape(const ShapeParams& s) {
    DecodedImage img;
    img.width = s.width;
    img.height = s.height;
    img.rgba.assign(size_t(s.width) * s.height * 4, 0);
    const float sh = std::min(s.shadow, s.height / 4.0f);
    // The shape sits in the bitmap above its shadow.
    const float w = s.width, h = s.height - sh;
    const float hx = w / 2 - 0.5f, hy = h / 2 - 0.5f;
    float radius = s.radius;
    if (s.kind == ShapeParams::Kind::Circle || s.kind == ShapeParams::Kind::Bar) {
        radius = std::min(hx, hy);
    }
    auto distance = [&](float px, float py) {
        if (s.kind == ShapeParams::Kind::Ring) {
            const float outer = std::min(hx, hy);
            const float mid = outer - s.thickness / 2;
            return std::fabs(std::sqrt(px * px + py * py) - mid) - s.thickness / 2;
        }
        return RoundBox(px, py, hx, hy, radius);
    };
    for (int y = 0; y < s.height; ++y) {
        const float py = y + 0.5f - h / 2;  // rows from the top
        const float t = Clamp01((y + 0.5f) / h);
        const Color fill = Lerp(s.color, s.color2, t);
        for (int x = 0; x < s.width; ++x) {
            const float px = x + 0.5f - w / 2;
            const float d = distance(px, py);
            const float cover = Clamp01(0.5f - d);
            Color c = fill;
            if (s.border > 0) {
                c = Lerp(s.borderColor, fill, Clamp01(0.5f - (d + s.border)));
            }
            float a = c.a * cover;
            float r = c.r, g = c.g, b = c.b;
            if (sh > 0) {
                // Soft shadow: the same shape moved down, blurred over sh pixels.
                const float ds = distance(px, py - sh);
                const float sa = 0.22f * Clamp01(0.5f - ds / sh);
                const float outA = a + sa * (1 - a);
                if (outA > 0) {
                    r = (r * a + 0.25f * sa * (1 - a)) / outA;
                    g = (g * a + 0.2f * sa * (1 - a)) / outA;
                    b = (b * a + 0.3f * sa * (1 - a)) / outA;
                }
                a = outA;
            }
            uint8_t* p = &img.rgba[(size_t(y) * s.width + x) * 4];
            p[0] = ToByte(r);
            p[1] = ToByte(g);
            p[2] = ToByte(b);
            p[3] = ToByte(a);
        }
    }
    return img;
}

}  // namespace shape_reference
