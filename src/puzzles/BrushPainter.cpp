#include "puzzles/BrushPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <immintrin.h>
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

// Pixels whose alpha is 0 take the colour; the others keep theirs. A span's tail is one more
// vector overlapping the last full one; both write the same values where they overlap.
void FillScalar(uint8_t* p, int count, uint32_t c32) {
    for (int i = 0; i < count; ++i) {
        uint8_t* q = p + i * 4;
        if (q[3] == 0) {
            std::memcpy(q, &c32, 4);
        }
    }
}

#if defined(__SSE2__)
inline __m128i Blend4(__m128i v, __m128i colour) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i unpainted = _mm_cmpeq_epi32(_mm_and_si128(v, alphaMask), _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(unpainted, colour), _mm_andnot_si128(unpainted, v));
}

void FillSse2(uint8_t* p, int count, uint32_t c32) {
    if (count < 4) {
        FillScalar(p, count, c32);
        return;
    }
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c32));
    // The last four pixels are read before the loop writes any of them: a load that half
    // overlaps a store just made would wait for it.
    uint8_t* tailAt = p + (count - 4) * 4;
    const __m128i tail = Blend4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tailAt)), colour);
    for (int i = 0; i + 4 <= count; i += 4) {
        __m128i* q = reinterpret_cast<__m128i*>(p + i * 4);
        _mm_storeu_si128(q, Blend4(_mm_loadu_si128(q), colour));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tailAt), tail);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#define QUIBBLE_BRUSH_AVX2 1
__attribute__((target("avx2"))) void FillAvx2(uint8_t* p, int count, uint32_t c32) {
    if (count < 8) {
        FillSse2(p, count, c32);
        return;
    }
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c32));
    const __m256i zero = _mm256_setzero_si256();
    uint8_t* tailAt = p + (count - 8) * 4;
    const __m256i tailIn = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tailAt));
    const __m256i tail = _mm256_blendv_epi8(
        tailIn, colour, _mm256_cmpeq_epi32(_mm256_and_si256(tailIn, alphaMask), zero));
    for (int i = 0; i + 8 <= count; i += 8) {
        __m256i* q = reinterpret_cast<__m256i*>(p + i * 4);
        __m256i v = _mm256_loadu_si256(q);
        __m256i unpainted = _mm256_cmpeq_epi32(_mm256_and_si256(v, alphaMask), zero);
        _mm256_storeu_si256(q, _mm256_blendv_epi8(v, colour, unpainted));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(tailAt), tail);
}

// With AVX-512 masks, only the unpainted pixels are written, and the tail needs no overlap.
__attribute__((target("avx512f"))) void FillAvx512(uint8_t* p, int count, uint32_t c32) {
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i colour = _mm512_set1_epi32(static_cast<int>(c32));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t* q = p + i * 4;
        const __mmask16 unpainted = _mm512_testn_epi32_mask(_mm512_loadu_si512(q), alphaMask);
        _mm512_mask_storeu_epi32(q, unpainted, colour);
    }
    if (i < count) {
        const __mmask16 tail = static_cast<__mmask16>((1u << (count - i)) - 1);
        uint8_t* q = p + i * 4;
        const __mmask16 unpainted =
            _mm512_mask_testn_epi32_mask(tail, _mm512_maskz_loadu_epi32(tail, q), alphaMask);
        _mm512_mask_storeu_epi32(q, unpainted, colour);
    }
}
#endif

using FillFn = void (*)(uint8_t*, int, uint32_t);

// The kernel for a request, or null when this build or CPU lacks it.
FillFn KernelFor(FillKernel kernel) {
    switch (kernel) {
        case FillKernel::Scalar:
            return FillScalar;
        case FillKernel::Sse2:
#if defined(__SSE2__)
            return FillSse2;
#else
            return nullptr;
#endif
        case FillKernel::Avx2:
#if defined(QUIBBLE_BRUSH_AVX2)
            return __builtin_cpu_supports("avx2") ? FillAvx2 : nullptr;
#else
            return nullptr;
#endif
        case FillKernel::Avx512:
#if defined(QUIBBLE_BRUSH_AVX2)
            return __builtin_cpu_supports("avx512f") ? FillAvx512 : nullptr;
#else
            return nullptr;
#endif
    }
    return nullptr;
}

FillFn Best() {
    for (FillKernel k : {FillKernel::Avx512, FillKernel::Avx2, FillKernel::Sse2}) {
        if (FillFn f = KernelFor(k)) {
            return f;
        }
    }
    return FillScalar;
}

FillFn kFill = Best();

}  // namespace

bool UseFillKernel(FillKernel kernel) {
    FillFn f = KernelFor(kernel);
    if (f) {
        kFill = f;
    }
    return f != nullptr;
}

void UseBestFillKernel() {
    kFill = Best();
}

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

void StrokeCentres(platform::Vec2 prev, platform::Vec2 c, float step,
                   std::vector<platform::Vec2>& out) {
    out.clear();
    if (prev.x * prev.x + prev.y * prev.y < 1e-10f) {
        out.push_back(c);
        return;
    }
    // A spacing of zero or less would never reach the end of the segment.
    if (!(step > 0)) {
        step = 1;
    }
    float length = platform::Vec2::Distance(prev, c);
    float s = step / std::max(length, 1e-30f);
    for (float t = 0; t <= 1; t += s) {
        float tc = std::clamp(t, 0.0f, 1.0f);
        out.push_back(prev + (c - prev) * tc);
        if (t + s == t) {
            break;
        }
    }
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
    rowHalfWidth_.resize(2 * static_cast<size_t>(radius) + 1);
    for (int d = -radius; d <= radius; ++d) {
        rowHalfWidth_[static_cast<size_t>(d + radius)] = halfWidth_[std::abs(d)];
    }
    return halfWidth_;
}

// The largest |d| at which discs `gap` pixels apart on one row still touch, or -1.
int Painter::Reach(int gap, int radius) const {
    int d = radius;
    while (d >= 0 && 2 * int64_t{halfWidth_[d]} + 1 < gap) {
        --d;
    }
    return d;
}

void Painter::Stroke(const PixelView& px, platform::Vec2 prev, platform::Vec2 c, float step,
                     int radius, Rgba8 color, float tolerance, std::span<const TriggerSet> sets,
                     DirtyRect& dirty) {
    StrokeCentres(prev, c, step, centres_);
    Paint(px, radius, color, tolerance, sets, dirty);
}

void Painter::Stamp(const PixelView& px, platform::Vec2 centre, int radius, Rgba8 color,
                    float tolerance, std::span<const TriggerSet> sets, DirtyRect& dirty) {
    centres_.clear();
    centres_.push_back(centre);
    Paint(px, radius, color, tolerance, sets, dirty);
}

void Painter::FindCandidates(int radius, float tolerance, std::span<const TriggerSet> sets) {
    held_.resize(std::max(held_.size(), sets.size()));
    candidates_.clear();
    int x0 = stamps_[0].x, x1 = x0, y0 = stamps_[0].y, y1 = y0;
    for (const Point& p : stamps_) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const float sx0 = static_cast<float>(x0 - radius), sx1 = static_cast<float>(x1 + radius);
    const float sy0 = static_cast<float>(y0 - radius), sy1 = static_cast<float>(y1 + radius);
    for (size_t s = 0; s < sets.size(); ++s) {
        const auto& points = *sets[s].points;
        std::vector<uint8_t>& held = held_[s];
        held.assign(points.size(), 0);
        for (int id : *sets[s].reached) {
            if (id >= 0 && static_cast<size_t>(id) < held.size()) {
                held[id] = 1;
            }
        }
        for (size_t i = 0; i < points.size(); ++i) {
            if (held[i]) {
                continue;
            }
            float lox = points[i].x - tolerance, hix = points[i].x + tolerance;
            float loy = points[i].y - tolerance, hiy = points[i].y + tolerance;
            if (!(lox <= hix) || !(loy <= hiy)) {
                continue;
            }
            Candidate k{std::ceil(lox),  std::floor(hix),     std::ceil(loy),
                        std::floor(hiy), static_cast<int>(s), static_cast<int>(i)};
            // Out of reach of every stamp's square.
            if (k.x0 > sx1 || k.x1 < sx0 || k.y0 > sy1 || k.y1 < sy0) {
                continue;
            }
            candidates_.push_back(k);
        }
    }
}

// The part of a candidate's box inside the stamp's square, or false when they do not meet.
bool Painter::Clip(const Candidate& k, Point c, int radius, int& bx0, int& bx1, int& by0,
                   int& by1) {
    const int sx0 = c.x - radius, sx1 = c.x + radius, sy0 = c.y - radius, sy1 = c.y + radius;
    if (k.x0 > static_cast<float>(sx1) || k.x1 < static_cast<float>(sx0) ||
        k.y0 > static_cast<float>(sy1) || k.y1 < static_cast<float>(sy0)) {
        return false;
    }
    bx0 = std::max(sx0, static_cast<int>(std::max(k.x0, static_cast<float>(sx0))));
    bx1 = std::min(sx1, static_cast<int>(std::min(k.x1, static_cast<float>(sx1))));
    by0 = std::max(sy0, static_cast<int>(std::max(k.y0, static_cast<float>(sy0))));
    by1 = std::min(sy1, static_cast<int>(std::min(k.y1, static_cast<float>(sy1))));
    return true;
}

// Whether the stamp's disc meets the candidate's box: the box's pixel nearest the centre is
// inside the disc.
bool Painter::Meets(const Candidate& k, Point c, int radius) const {
    int bx0, bx1, by0, by1;
    if (!Clip(k, c, radius, bx0, bx1, by0, by1)) {
        return false;
    }
    const int dx = c.x < bx0 ? bx0 - c.x : (c.x > bx1 ? c.x - bx1 : 0);
    const int dy = c.y < by0 ? by0 - c.y : (c.y > by1 ? c.y - by1 : 0);
    return dx <= halfWidth_[dy];
}

// Whether stamp k's disc meets the box of a point not reached yet.
bool Painter::Reaches(size_t k, int radius) const {
    for (const Candidate& cand : candidates_) {
        if (!held_[cand.set][cand.index] && Meets(cand, stamps_[k], radius)) {
            return true;
        }
    }
    return false;
}

void Painter::FindTriggers(const PixelView& px, Point c, int radius,
                           std::span<const TriggerSet> sets) {
    hits_.clear();
    const int cx = c.x, cy = c.y;
    for (const Candidate& k : candidates_) {
        if (held_[k.set][k.index]) {
            continue;
        }
        int bx0, bx1, by0, by1;
        if (!Clip(k, c, radius, bx0, bx1, by0, by1)) {
            continue;
        }
        bool found = false;
        for (int x = bx0; x <= bx1 && !found; ++x) {
            int hw = halfWidth_[std::abs(x - cx)];
            int y0 = std::max(by0, cy - hw), y1 = std::min(by1, cy + hw);
            for (int y = y0; y <= y1; ++y) {
                if (!px.Inside(x, y) || px.At(x, y)[3] == 0) {
                    hits_.push_back({x, y, k.set, k.index});
                    found = true;
                    break;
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
        held_[h.set][h.index] = 1;
    }
}

namespace {

// Widens each row's interval by one run's, for rows where the run's own discs touch. Returns
// false, changing nothing, when the run's piece would leave a gap to a row's interval. Empty
// rows hold [INT_MAX, INT_MIN], so the widening needs no test; both loops vectorise.
bool WidenRows(int* lo, int* hi, const int* hw, int n, int xLo, int xHi) {
    int apart = 0;
    for (int j = 0; j < n; ++j) {
        const int a = xLo - hw[j], b = xHi + hw[j];
        apart |= (lo[j] <= hi[j]) & ((a > hi[j] + 1) | (b + 1 < lo[j]));
    }
    if (apart) {
        return false;
    }
    for (int j = 0; j < n; ++j) {
        lo[j] = std::min(lo[j], xLo - hw[j]);
        hi[j] = std::max(hi[j], xHi + hw[j]);
    }
    return true;
}

}  // namespace

// One piece of a row: joins the row's interval when it touches it, else waits in apart_.
inline void Painter::AddPiece(int row, int a, int b) {
    int& lo = rowLo_[static_cast<size_t>(row)];
    int& hi = rowHi_[static_cast<size_t>(row)];
    if (lo > hi) {
        lo = a;
        hi = b;
    } else if (a <= hi + 1 && b + 1 >= lo) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    } else {
        apart_.push_back({rowApart_[static_cast<size_t>(row)], a, b});
        rowApart_[static_cast<size_t>(row)] = static_cast<int>(apart_.size()) - 1;
    }
}

// Paints the stroke's stamps: every row of their union once, in merged spans. Which stamp paints a
// pixel does not matter, since all paint the same colour over unpainted pixels only. Rows are
// gathered run by run, so the cost grows with the rows of each run rather than with the stamps met
// on every row.
void Painter::PaintUnion(const PixelView& px, int radius, uint32_t color, DirtyRect& dirty) {
    runs_.clear();
    int yMin = stamps_[0].y, yMax = yMin;
    for (size_t k = 0; k < stamps_.size(); ++k) {
        const Point p = stamps_[k];
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
        if (!runs_.empty() && runs_.back().y == p.y) {
            Run& r = runs_.back();
            const int last = stamps_[k - 1].x;
            const int dir = p.x > last ? 1 : (p.x < last ? -1 : 0);
            if (dir == 0 || r.dir == 0 || r.dir == dir) {
                r.dir = dir != 0 ? dir : r.dir;
                r.xLo = std::min(r.xLo, p.x);
                r.xHi = std::max(r.xHi, p.x);
                r.maxGap = std::max(r.maxGap, std::abs(p.x - last));
                r.last = static_cast<uint32_t>(k);
                continue;
            }
        }
        runs_.push_back({p.y, p.x, p.x, 0, 0, static_cast<uint32_t>(k), static_cast<uint32_t>(k)});
    }
    const int yBegin = std::max(0, yMin - radius);
    const int yEnd = std::min(px.height - 1, yMax + radius);
    if (yBegin > yEnd) {
        return;
    }
    const size_t rows = static_cast<size_t>(yEnd - yBegin) + 1;
    rowLo_.assign(rows, std::numeric_limits<int>::max());
    rowHi_.assign(rows, std::numeric_limits<int>::min());
    rowApart_.assign(rows, -1);
    apart_.clear();
    const int colLo = 0, colHi = px.width - 1;  // the texture's columns
    if (colHi < 0) {
        return;
    }
    // The runs' wide middles first: along a stroke they overlap, so each row's interval grows
    // in one piece. The rim rows, where a run's discs fall apart, join afterwards, mostly
    // inside intervals already there.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Run& r : runs_) {
            if (r.xHi + int64_t{radius} < colLo || r.xLo - int64_t{radius} > colHi) {
                continue;
            }
            const int j0 = std::max(yBegin, r.y - radius), j1 = std::min(yEnd, r.y + radius);
            if (j0 > j1) {
                continue;
            }
            // Rows within `reach` of the run's own row: its neighbouring discs touch there, so
            // one piece covers them all.
            const int reach = Reach(r.maxGap, radius);
            const int f0 = std::max(j0, r.y - reach), f1 = std::min(j1, r.y + reach);
            auto hw = [&](int y) { return rowHalfWidth_[static_cast<size_t>(y - r.y + radius)]; };
            if (pass == 0) {
                if (f0 <= f1 &&
                    !WidenRows(rowLo_.data() + (f0 - yBegin), rowHi_.data() + (f0 - yBegin),
                               rowHalfWidth_.data() + (f0 - r.y + radius), f1 - f0 + 1, r.xLo,
                               r.xHi)) {
                    for (int y = f0; y <= f1; ++y) {
                        AddPiece(y - yBegin, r.xLo - hw(y), r.xHi + hw(y));
                    }
                }
                continue;
            }
            for (int y = j0; y <= j1; ++y) {
                if (y == f0 && f0 <= f1) {
                    y = f1;
                    continue;
                }
                for (uint32_t k = r.first; k <= r.last; ++k) {
                    AddPiece(y - yBegin, stamps_[k].x - hw(y), stamps_[k].x + hw(y));
                }
            }
        }
    }
    int minX = px.width, maxX = -1, minY = px.height, maxY = -1;
    for (size_t j = 0; j < rows; ++j) {
        if (rowLo_[j] > rowHi_[j]) {
            continue;
        }
        spans_.clear();
        spans_.push_back({rowLo_[j], rowHi_[j]});
        for (int i = rowApart_[j]; i >= 0; i = apart_[static_cast<size_t>(i)].next) {
            spans_.push_back({apart_[static_cast<size_t>(i)].a, apart_[static_cast<size_t>(i)].b});
        }
        if (spans_.size() > 1) {
            // A few pieces at most, so insertion sort.
            for (size_t i = 1; i < spans_.size(); ++i) {
                const Span sp = spans_[i];
                size_t at = i;
                for (; at > 0 && spans_[at - 1].a > sp.a; --at) {
                    spans_[at] = spans_[at - 1];
                }
                spans_[at] = sp;
            }
            size_t n = 0;
            for (const Span& sp : spans_) {
                if (n > 0 && sp.a <= spans_[n - 1].b + 1) {
                    spans_[n - 1].b = std::max(spans_[n - 1].b, sp.b);
                } else {
                    spans_[n++] = sp;
                }
            }
            spans_.resize(n);
        }
        const int y = yBegin + static_cast<int>(j);
        uint8_t* row = px.At(0, y);
        bool painted = false;
        for (const Span& sp : spans_) {
            const int a = std::max(sp.a, colLo), b = std::min(sp.b, colHi);
            if (a > b) {
                continue;
            }
            kFill(row + a * 4, b - a + 1, color);
            minX = std::min(minX, a);
            maxX = std::max(maxX, b);
            painted = true;
        }
        if (painted) {
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    dirty.Add(minX, minY, maxX, maxY);
}

void Painter::Paint(const PixelView& px, int radius, Rgba8 color, float tolerance,
                    std::span<const TriggerSet> sets, DirtyRect& dirty) {
    if (radius < 0 || centres_.empty()) {
        return;
    }
    HalfWidths(radius);
    stamps_.clear();
    for (const platform::Vec2& c : centres_) {
        stamps_.push_back({TruncToInt(c.x), TruncToInt(c.y)});
    }
    FindCandidates(radius, tolerance, sets);
    uint32_t c32;
    std::memcpy(&c32, &color, 4);
    // Triggers are looked for before anything is painted. An earlier stamp of this stroke
    // could only have hidden a pixel of an unreached point's box by painting it, and painting
    // it would have reached the point then; so the pixels the search meets read as they would.
    for (size_t k = 0; k < stamps_.size() && !candidates_.empty(); ++k) {
        if (Reaches(k, radius)) {
            FindTriggers(px, stamps_[k], radius, sets);
        }
    }
    PaintUnion(px, radius, c32, dirty);
}

}  // namespace brush
