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

// Each kernel paints a whole list of spans, so that the pixel loop is inlined and its constants
// stay in registers from row to row.
#define QUIBBLE_BRUSH_SPANS(name, fill, attr)                                                     \
    attr void name(uint8_t* row0, ptrdiff_t stride, const RowSpan* spans, size_t n, uint32_t c) { \
        for (size_t i = 0; i < n; ++i) {                                                          \
            const RowSpan& s = spans[i];                                                          \
            fill(row0 + s.y * stride + s.a * 4, s.b - s.a + 1, c);                                \
        }                                                                                         \
    }
QUIBBLE_BRUSH_SPANS(SpansScalar, FillScalar, )
#if defined(__SSE2__)
QUIBBLE_BRUSH_SPANS(SpansSse2, FillSse2, )
#endif
#if defined(QUIBBLE_BRUSH_AVX2)
QUIBBLE_BRUSH_SPANS(SpansAvx2, FillAvx2, __attribute__((target("avx2"))))
QUIBBLE_BRUSH_SPANS(SpansAvx512, FillAvx512, __attribute__((target("avx512f"))))
#endif
#undef QUIBBLE_BRUSH_SPANS

// Discs painted one by one straight from the half-width table, rows clipped to the texture:
// each row's span is worked out and filled in one loop.
#define QUIBBLE_BRUSH_DISCS(name, fill, attr)                                                    \
    attr void name(const PixelView& px, const DiscCentre* centres, size_t n, const int* rowHalf, \
                   int radius, uint32_t c, DirtyRect& dirty) {                                   \
        const int colHi = px.width - 1;                                                          \
        for (size_t i = 0; i < n; ++i) {                                                         \
            const int cx = centres[i].x, cy = centres[i].y;                                      \
            const int j0 = std::max(0, cy - radius), j1 = std::min(px.height - 1, cy + radius);  \
            int x0 = px.width, x1 = -1, y0 = px.height, y1 = -1;                                 \
            const int* hw = rowHalf + (j0 - cy + radius);                                        \
            uint8_t* row = px.row0 + j0 * px.rowStride;                                          \
            for (int y = j0; y <= j1; ++y, ++hw, row += px.rowStride) {                          \
                const int a = std::max(cx - *hw, 0), b = std::min(cx + *hw, colHi);              \
                if (a > b) {                                                                     \
                    continue;                                                                    \
                }                                                                                \
                fill(row + a * 4, b - a + 1, c);                                                 \
                x0 = std::min(x0, a);                                                            \
                x1 = std::max(x1, b);                                                            \
                y0 = std::min(y0, y);                                                            \
                y1 = y;                                                                          \
            }                                                                                    \
            dirty.Add(x0, y0, x1, y1);                                                           \
        }                                                                                        \
    }
QUIBBLE_BRUSH_DISCS(DiscsScalar, FillScalar, )
#if defined(__SSE2__)
QUIBBLE_BRUSH_DISCS(DiscsSse2, FillSse2, )
#endif
#if defined(QUIBBLE_BRUSH_AVX2)
QUIBBLE_BRUSH_DISCS(DiscsAvx2, FillAvx2, __attribute__((target("avx2"))))
QUIBBLE_BRUSH_DISCS(DiscsAvx512, FillAvx512, __attribute__((target("avx512f"))))
#endif
#undef QUIBBLE_BRUSH_DISCS

using FillFn = void (*)(uint8_t*, ptrdiff_t, const RowSpan*, size_t, uint32_t);
using DiscFn = void (*)(const PixelView&, const DiscCentre*, size_t, const int*, int, uint32_t,
                        DirtyRect&);

// Both loops of one instruction set.
struct Kernel {
    FillFn spans = nullptr;
    DiscFn discs = nullptr;
};

// The kernel for a request, or an empty one when this build or CPU lacks it.
Kernel KernelFor(FillKernel kernel) {
    switch (kernel) {
        case FillKernel::Scalar:
            return {SpansScalar, DiscsScalar};
        case FillKernel::Sse2:
#if defined(__SSE2__)
            return {SpansSse2, DiscsSse2};
#else
            return {};
#endif
        case FillKernel::Avx2:
#if defined(QUIBBLE_BRUSH_AVX2)
            return __builtin_cpu_supports("avx2") ? Kernel{SpansAvx2, DiscsAvx2} : Kernel{};
#else
            return {};
#endif
        case FillKernel::Avx512:
#if defined(QUIBBLE_BRUSH_AVX2)
            return __builtin_cpu_supports("avx512f") ? Kernel{SpansAvx512, DiscsAvx512} : Kernel{};
#else
            return {};
#endif
    }
    return {};
}

Kernel Best() {
    for (FillKernel k : {FillKernel::Avx512, FillKernel::Avx2, FillKernel::Sse2}) {
        if (Kernel f = KernelFor(k); f.spans) {
            return f;
        }
    }
    return {SpansScalar, DiscsScalar};
}

Kernel kFill = Best();

}  // namespace

bool UseFillKernel(FillKernel kernel) {
    const Kernel f = KernelFor(kernel);
    if (f.spans) {
        kFill = f;
    }
    return f.spans != nullptr;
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

// Widens each row's interval by one row of discs centred from xLo to xHi. Empty rows hold
// [INT_MAX, INT_MIN], so the loop needs no test and vectorises.
inline void WidenRowsLoop(int* lo, int* hi, const int* hw, int n, int xLo, int xHi) {
    for (int j = 0; j < n; ++j) {
        lo[j] = std::min(lo[j], xLo - hw[j]);
        hi[j] = std::max(hi[j], xHi + hw[j]);
    }
}

void WidenRowsPlain(int* lo, int* hi, const int* hw, int n, int xLo, int xHi) {
    WidenRowsLoop(lo, hi, hw, n, xLo, xHi);
}

using WidenFn = void (*)(int*, int*, const int*, int, int, int);

#if defined(QUIBBLE_BRUSH_AVX2)
// SSE2 has no 32-bit min and max; AVX2 does them eight at a time.
__attribute__((target("avx2"))) void WidenRowsAvx2(int* lo, int* hi, const int* hw, int n, int xLo,
                                                   int xHi) {
    WidenRowsLoop(lo, hi, hw, n, xLo, xHi);
}
const WidenFn WidenRows = __builtin_cpu_supports("avx2") ? WidenRowsAvx2 : WidenRowsPlain;
#else
const WidenFn WidenRows = WidenRowsPlain;
#endif

}  // namespace

// Marks the rows where the discs of a and b (a on a lower row than b) both reach but do not
// touch. Above both centres the half widths only shrink, and below both they only grow, so
// there the rows apart are the outermost ones and the scans stop at the first row that touches.
void Painter::MarkApart(Point a, Point b, int radius, int yBegin, int yEnd) {
    const int64_t dx = std::abs(int64_t{b.x} - a.x);
    if (dx <= 1) {
        return;
    }
    const int s0 = std::max(yBegin, b.y - radius), s1 = std::min(yEnd, a.y + radius);
    auto apart = [&](int y) {
        return halfWidth_[static_cast<size_t>(std::abs(y - a.y))] +
                   int64_t{halfWidth_[static_cast<size_t>(std::abs(y - b.y))]} + 1 <
               dx;
    };
    auto mark = [&](int y) { rowApart_[static_cast<size_t>(y - yBegin)] = 1; };
    int top = s1;
    for (; top >= std::max(s0, b.y) && apart(top); --top) {
        mark(top);
    }
    int bottom = s0;
    for (; bottom <= std::min(top, a.y) && apart(bottom); ++bottom) {
        mark(bottom);
    }
    for (int y = std::max(bottom, a.y + 1); y <= std::min(top, b.y - 1); ++y) {
        if (apart(y)) {
            mark(y);
        }
    }
}

// A row where the stroke's discs may fall apart: its pieces, walking the stamps in row order
// and growing a piece while the next disc touches it. Pieces may overlap, which costs a few
// pixels painted twice but no sort.
void Painter::RowPieces(int y, int radius, size_t g0, size_t g1) {
    spans_.clear();
    Span cur{};
    bool open = false;
    auto add = [&](int a, int b) {
        if (open && a <= cur.b + 1 && b + 1 >= cur.a) {
            cur.a = std::min(cur.a, a);
            cur.b = std::max(cur.b, b);
            return;
        }
        if (open) {
            spans_.push_back(cur);
        }
        cur = {a, b};
        open = true;
    };
    for (size_t g = g0; g <= g1; ++g) {
        const Row& row = rows_[g];
        const int hw = rowHalfWidth_[static_cast<size_t>(y - row.y + radius)];
        if (std::abs(y - row.y) <= row.reach) {
            add(row.xLo - hw, row.xHi + hw);
            continue;
        }
        for (uint32_t k = row.first; k <= row.last; ++k) {
            add(byRow_[k].x - hw, byRow_[k].x + hw);
        }
    }
    spans_.push_back(cur);
}

// Paints the stroke's stamps: every row of their union once, in whole spans. Which stamp paints
// a pixel does not matter, since all paint the same colour over unpainted pixels only.
//
// Stamps are taken by row. Where every stamp reaching a row touches the next one reaching it,
// their pieces form one span, from the leftmost to the rightmost reach, which a few vector
// passes give for all rows at once. Only the rows where two such neighbours fall apart (the
// rims, mostly) are pieced together stamp by stamp.
void Painter::PaintUnion(const PixelView& px, int radius, uint32_t color, DirtyRect& dirty) {
    const int colHi = px.width - 1;
    int minX = px.width, maxX = -1, minY = px.height, maxY = -1;
    paint_.clear();
    auto paint = [&](int y, int a, int b) {
        a = std::max(a, 0);
        b = std::min(b, colHi);
        if (a > b) {
            return;
        }
        paint_.push_back({y, a, b});
        minX = std::min(minX, a);
        maxX = std::max(maxX, b);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    auto flush = [&] {
        kFill.spans(px.row0, px.rowStride, paint_.data(), paint_.size(), color);
        dirty.Add(minX, minY, maxX, maxY);
    };
    // Discs a radius or more apart overlap little: painting each on its own costs less than
    // piecing their union together, and paints the same pixels. Their spans are worked out and
    // filled in one loop.
    bool sparse = true;
    for (size_t k = 1; k < stamps_.size() && sparse; ++k) {
        sparse = std::max(std::abs(int64_t{stamps_[k].x} - stamps_[k - 1].x),
                          std::abs(int64_t{stamps_[k].y} - stamps_[k - 1].y)) >= radius;
    }
    if (sparse) {
        kFill.discs(px, stamps_.data(), stamps_.size(), rowHalfWidth_.data(), radius, color, dirty);
        return;
    }
    byRow_.assign(stamps_.begin(), stamps_.end());
    // A stroke runs one way, so its rows are sorted already, or reversed.
    if (byRow_.front().y > byRow_.back().y) {
        std::reverse(byRow_.begin(), byRow_.end());
    }
    for (size_t i = 1; i < byRow_.size(); ++i) {
        const Point p = byRow_[i];
        size_t at = i;
        for (; at > 0 && byRow_[at - 1].y > p.y; --at) {
            byRow_[at] = byRow_[at - 1];
        }
        byRow_[at] = p;
    }
    const int yBegin = std::max(0, byRow_.front().y - radius);
    const int yEnd = std::min(px.height - 1, byRow_.back().y + radius);
    if (yBegin > yEnd || colHi < 0) {
        return;
    }
    const size_t rows = static_cast<size_t>(yEnd - yBegin) + 1;
    rowLo_.assign(rows, std::numeric_limits<int>::max());
    rowHi_.assign(rows, std::numeric_limits<int>::min());
    rowApart_.assign(rows, 0);
    rows_.clear();
    for (uint32_t k = 0; k < byRow_.size(); ++k) {
        const Point p = byRow_[k];
        if (!rows_.empty() && rows_.back().y == p.y) {
            Row& row = rows_.back();
            row.xLo = std::min(row.xLo, p.x);
            row.xHi = std::max(row.xHi, p.x);
            row.maxGap = std::max(row.maxGap, std::abs(p.x - byRow_[k - 1].x));
            row.last = k;
        } else {
            rows_.push_back({p.y, p.x, p.x, 0, radius, k, k});
        }
    }
    for (size_t g = 0; g < rows_.size(); ++g) {
        Row& row = rows_[g];
        const int j0 = std::max(yBegin, row.y - radius), j1 = std::min(yEnd, row.y + radius);
        if (j0 <= j1) {
            WidenRows(rowLo_.data() + (j0 - yBegin), rowHi_.data() + (j0 - yBegin),
                      rowHalfWidth_.data() + (j0 - row.y + radius), j1 - j0 + 1, row.xLo, row.xHi);
            // Rows beyond `reach`, where neighbouring discs of this row fall apart.
            row.reach = row.maxGap <= 1 ? radius : Reach(row.maxGap, radius);
            for (int y = j0; y < std::min(j1 + 1, row.y - row.reach); ++y) {
                rowApart_[static_cast<size_t>(y - yBegin)] = 1;
            }
            for (int y = std::max(j0, row.y + row.reach + 1); y <= j1; ++y) {
                rowApart_[static_cast<size_t>(y - yBegin)] = 1;
            }
        }
        if (g + 1 < rows_.size()) {
            MarkApart(byRow_[row.last], byRow_[rows_[g + 1].first], radius, yBegin, yEnd);
        }
    }
    size_t g0 = 0, g1 = 0;  // the rows of stamps whose discs reach row y
    for (size_t j = 0; j < rows; ++j) {
        if (rowLo_[j] > rowHi_[j]) {
            continue;
        }
        const int y = yBegin + static_cast<int>(j);
        if (!rowApart_[j]) {
            paint(y, rowLo_[j], rowHi_[j]);
            continue;
        }
        while (rows_[g0].y < y - radius) {
            ++g0;
        }
        g1 = std::max(g1, g0);
        while (g1 + 1 < rows_.size() && rows_[g1 + 1].y <= y + radius) {
            ++g1;
        }
        RowPieces(y, radius, g0, g1);
        for (const Span& sp : spans_) {
            paint(y, sp.a, sp.b);
        }
    }
    flush();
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
