#include "puzzles/BrushPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brush {

namespace {

uint8_t ToByte(float v) {
    if (!(v > 0)) {
        return 0;
    }
    if (v >= 1) {
        return 255;
    }
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Centres far outside any texture are pulled in so that integer maths cannot overflow.
int TruncToInt(float v) {
    constexpr float kLimit = 1 << 24;
    if (!(v == v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Pixels whose alpha is 0 take the colour; the others keep theirs. Four at a time with SSE2.
void FillUnpainted(uint8_t* p, int count, Rgba8 color) {
    uint32_t c32;
    std::memcpy(&c32, &color, 4);
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c32));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
        __m128i unpainted = _mm_cmpeq_epi32(_mm_and_si128(v, alphaMask), zero);
        v = _mm_or_si128(_mm_and_si128(unpainted, colour), _mm_andnot_si128(unpainted, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), v);
    }
#endif
    for (; i < count; ++i) {
        uint8_t* q = p + i * 4;
        if (q[3] == 0) {
            std::memcpy(q, &c32, 4);
        }
    }
}

}  // namespace

Rgba8 ToRgba8(platform::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void DirtyRect::Add(int ax0, int ay0, int ax1, int ay1) {
    if (ax0 > ax1 || ay0 > ay1) {
        return;
    }
    if (Empty()) {
        *this = {ax0, ay0, ax1, ay1};
        return;
    }
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
}

std::vector<platform::Vec2> StrokeCentres(platform::Vec2 prev, platform::Vec2 c, float step) {
    if (prev.x * prev.x + prev.y * prev.y < 1e-10f) {
        return {c};
    }
    // A spacing of zero or less would never reach the end of the segment.
    if (!(step > 0)) {
        step = 1;
    }
    float length = platform::Vec2::Distance(prev, c);
    float s = step / std::max(length, 1e-30f);
    std::vector<platform::Vec2> out;
    for (float t = 0; t <= 1; t += s) {
        float tc = std::clamp(t, 0.0f, 1.0f);
        out.push_back(prev + (c - prev) * tc);
        if (t + s == t) {
            break;
        }
    }
    return out;
}

uint64_t Painter::VisitCount(size_t stamps, int radius) {
    if (radius < 0) {
        return 0;
    }
    uint64_t side = 2 * static_cast<uint64_t>(radius) + 1;
    return stamps * side * side;
}

const std::vector<int>& Painter::HalfWidths(int radius) {
    if (radius == tableRadius_) {
        return halfWidth_;
    }
    tableRadius_ = radius;
    halfWidth_.assign(static_cast<size_t>(radius) + 1, 0);
    const float r = static_cast<float>(radius);
    for (int d = 0; d <= radius; ++d) {
        int e = 0;
        // Same test as the plain loop: sqrt of the integer sum, in 32-bit floats, rim included.
        while (e + 1 <= radius) {
            int64_t sum = int64_t{d} * d + int64_t{e + 1} * (e + 1);
            if (std::sqrt(static_cast<float>(sum)) > r) {
                break;
            }
            ++e;
        }
        halfWidth_[d] = e;
    }
    return halfWidth_;
}

void Painter::FindTriggers(const PixelView& px, int cx, int cy, int radius, float tolerance,
                           std::vector<TriggerSet>& sets) {
    std::vector<Held>& held = held_;
    hits_.clear();
    const int sx0 = cx - radius, sx1 = cx + radius, sy0 = cy - radius, sy1 = cy + radius;
    for (size_t s = 0; s < sets.size(); ++s) {
        const auto& points = *sets[s].points;
        for (size_t i = 0; i < points.size(); ++i) {
            if (held[s].flags[i]) {
                continue;
            }
            float lox = points[i].x - tolerance, hix = points[i].x + tolerance;
            float loy = points[i].y - tolerance, hiy = points[i].y + tolerance;
            if (!(lox <= hix) || !(loy <= hiy)) {
                continue;
            }
            float fx0 = std::ceil(lox), fx1 = std::floor(hix);
            float fy0 = std::ceil(loy), fy1 = std::floor(hiy);
            if (fx0 > static_cast<float>(sx1) || fx1 < static_cast<float>(sx0) ||
                fy0 > static_cast<float>(sy1) || fy1 < static_cast<float>(sy0)) {
                continue;
            }
            int bx0 = std::max(sx0, static_cast<int>(std::max(fx0, static_cast<float>(sx0))));
            int bx1 = std::min(sx1, static_cast<int>(std::min(fx1, static_cast<float>(sx1))));
            int by0 = std::max(sy0, static_cast<int>(std::max(fy0, static_cast<float>(sy0))));
            int by1 = std::min(sy1, static_cast<int>(std::min(fy1, static_cast<float>(sy1))));
            bool found = false;
            for (int x = bx0; x <= bx1 && !found; ++x) {
                int hw = halfWidth_[std::abs(x - cx)];
                int y0 = std::max(by0, cy - hw), y1 = std::min(by1, cy + hw);
                for (int y = y0; y <= y1; ++y) {
                    if (!px.Inside(x, y) || px.At(x, y)[3] == 0) {
                        hits_.push_back({x, y, static_cast<int>(s), static_cast<int>(i)});
                        found = true;
                        break;
                    }
                }
            }
        }
    }
    if (hits_.empty()) {
        return;
    }
    // The plain loop meets them in pixel order, then set order, then index order.
    std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
        if (a.x != b.x) {
            return a.x < b.x;
        }
        if (a.y != b.y) {
            return a.y < b.y;
        }
        if (a.set != b.set) {
            return a.set < b.set;
        }
        return a.index < b.index;
    });
    for (const Hit& h : hits_) {
        sets[h.set].reached->push_back(h.index);
        held[h.set].flags[h.index] = 1;
    }
}

void Painter::Stroke(const PixelView& px, const std::vector<platform::Vec2>& centres, int radius,
                     Rgba8 color, float tolerance, std::vector<TriggerSet>& sets,
                     DirtyRect& dirty) {
    if (radius < 0 || centres.empty()) {
        return;
    }
    HalfWidths(radius);
    std::vector<Held>& held = held_;
    held.resize(sets.size());
    for (size_t s = 0; s < sets.size(); ++s) {
        held[s].flags.assign(sets[s].points->size(), 0);
        for (int id : *sets[s].reached) {
            if (id >= 0 && static_cast<size_t>(id) < held[s].flags.size()) {
                held[s].flags[id] = 1;
            }
        }
    }
    // Pixels of the previous disc are painted already (with an opaque colour), so each stamp
    // only needs the part of its rows that the previous one did not cover.
    const bool skipPrevious = color.a > 0;
    bool havePrev = false;
    int pcx = 0, pcy = 0;
    for (const platform::Vec2& c : centres) {
        const int cx = TruncToInt(c.x), cy = TruncToInt(c.y);
        FindTriggers(px, cx, cy, radius, tolerance, sets);
        const int ry0 = std::max(0, cy - radius), ry1 = std::min(px.height - 1, cy + radius);
        int minX = px.width, maxX = -1;
        for (int y = ry0; y <= ry1; ++y) {
            const int hw = halfWidth_[std::abs(y - cy)];
            const int a = std::max(0, cx - hw), b = std::min(px.width - 1, cx + hw);
            if (a > b) {
                continue;
            }
            minX = std::min(minX, a);
            maxX = std::max(maxX, b);
            int ranges[2][2] = {{a, b}, {1, 0}};
            if (skipPrevious && havePrev && std::abs(y - pcy) <= radius) {
                const int phw = halfWidth_[std::abs(y - pcy)];
                const int pa = pcx - phw, pb = pcx + phw;
                ranges[0][0] = a;
                ranges[0][1] = std::min(b, pa - 1);
                ranges[1][0] = std::max(a, pb + 1);
                ranges[1][1] = b;
            }
            uint8_t* row = px.At(0, y);
            for (const auto& r : ranges) {
                if (r[0] <= r[1]) {
                    FillUnpainted(row + r[0] * 4, r[1] - r[0] + 1, color);
                }
            }
        }
        if (maxX >= minX) {
            dirty.Add(minX, ry0, maxX, ry1);
        }
        havePrev = true;
        pcx = cx;
        pcy = cy;
    }
}

}  // namespace brush
