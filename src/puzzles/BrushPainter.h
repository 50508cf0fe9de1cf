#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"

// Disc brushes on raw RGBA8 pixels, shared by the scratch-off and the drawing puzzle.
//
// A stamp paints every pixel of a filled disc (rim included) whose alpha is still 0, and while
// doing so records the trigger points whose tolerance box holds a newly painted pixel. Pixels
// are visited column by column (x outer, y inner) and a trigger is recorded at the first such
// pixel, so the order of the recorded indices is part of the result.
//
// Pixels outside the texture are never painted (neither wrapped nor clamped); they read as
// unpainted, so their coordinates still take part in the trigger tests as computed.
namespace brush {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};
static_assert(sizeof(Rgba8) == 4, "one RGBA8 pixel");
// The pixel loop: the widest the CPU has unless a test asks for another. UseFillKernel returns
// false (and changes nothing) when this build or CPU lacks the kernel.
enum class FillKernel { Scalar, Sse2, Avx2, Avx512 };
bool UseFillKernel(FillKernel kernel);
void UseBestFillKernel();

// 0..1 floats to bytes, rounded to nearest.
Rgba8 ToRgba8(platform::Color c);

// Row y = 0 is the lower edge; rowStride may be negative for top-down storage.
struct PixelView {
    uint8_t* row0 = nullptr;
    ptrdiff_t rowStride = 0;
    int width = 0;
    int height = 0;
    uint8_t* At(int x, int y) const { return row0 + y * rowStride + x * 4; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A stamp's centre in whole pixels.
struct DiscCentre {
    int x, y;
};

// One row's pixels to paint, columns a to b.
struct RowSpan {
    int y, a, b;
};

// One list of trigger points in pixels and the indices reached so far (each at most once).
struct TriggerSet {
    const std::vector<platform::Vec2>* points = nullptr;
    std::vector<int>* reached = nullptr;
};

// Pixel rectangle touched by painting, inclusive; empty when x0 > x1.
struct DirtyRect {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    void Add(int ax0, int ay0, int ax1, int ay1);
};

// The centres that one frame's stroke stamps: from prev toward c every `step` pixels, t
// accumulated in 32-bit floats while t <= 1; a single stamp at c when there is no previous
// position (prev at the origin). Replaces the contents of `out`, keeping its storage.
void StrokeCentres(platform::Vec2 prev, platform::Vec2 c, float step,
                   std::vector<platform::Vec2>& out);

// Keeps per-radius tables and scratch between calls, so that a stroke allocates nothing once
// warm; one per puzzle.
//
// Trigger points are looked for stamp by stamp, as the plain loop meets them; then the union of
// the stroke's discs is painted row by row in whole spans (discs far apart, one by one).
class Painter {
public:
    // One frame's stroke from prev toward c (see StrokeCentres). Trigger sets are tested in the
    // order given.
    void Stroke(const PixelView& px, platform::Vec2 prev, platform::Vec2 c, float step, int radius,
                Rgba8 color, float tolerance, std::span<const TriggerSet> sets, DirtyRect& dirty);
    // One disc.
    void Stamp(const PixelView& px, platform::Vec2 centre, int radius, Rgba8 color, float tolerance,
               std::span<const TriggerSet> sets, DirtyRect& dirty);

    // Number of pixel tests the plain loop makes for these stamps, for benchmarks.
    static uint64_t VisitCount(size_t stamps, int radius);

private:
    using Point = DiscCentre;
    // The stamps of one row: byRow_[first..last], centres from xLo to xHi, neighbours at most
    // maxGap apart; their discs touch on the rows within `reach` of y.
    struct Row {
        int y, xLo, xHi, maxGap, reach;
        uint32_t first, last;
    };
    // An unreached trigger point near the stroke, with its tolerance box.
    struct Candidate {
        float x0, x1, y0, y1;
        int set, index;
    };
    struct Span {
        int a, b;
    };
    struct Hit {
        int x, y, set, index;
    };

    void Paint(const PixelView& px, int radius, Rgba8 color, float tolerance,
               std::span<const TriggerSet> sets, DirtyRect& dirty);
    const std::vector<int>& HalfWidths(int radius);
    void FindCandidates(int radius, float tolerance, std::span<const TriggerSet> sets);
    static bool Clip(const Candidate& k, Point c, int radius, int& bx0, int& bx1, int& by0,
                     int& by1);
    bool Meets(const Candidate& k, Point c, int radius) const;
    bool Reaches(size_t k, int radius) const;
    void FindTriggers(const PixelView& px, Point c, int radius, std::span<const TriggerSet> sets);
    int Reach(int gap, int radius) const;
    void MarkApart(Point a, Point b, int radius, int yBegin, int yEnd);
    void RowPieces(int y, int radius, size_t g0, size_t g1);
    void PaintUnion(const PixelView& px, int radius, uint32_t color, DirtyRect& dirty);

    int tableRadius_ = -1;
    std::vector<int> halfWidth_;     // per |d|: the largest |e| with the pixel inside the disc
    std::vector<int> rowHalfWidth_;  // the same per d + radius, for d from -radius to radius
    // Scratch, reused from stroke to stroke.
    std::vector<platform::Vec2> centres_;
    std::vector<Point> stamps_;
    std::vector<std::vector<uint8_t>> held_;  // per set: which indices are reached
    std::vector<Candidate> candidates_;
    std::vector<Point> byRow_;  // the stamps sorted by row
    std::vector<Row> rows_;
    std::vector<Span> spans_;
    std::vector<int> rowLo_, rowHi_;  // per row of a paint: the reach of its discs
    std::vector<uint8_t> rowApart_;   // per row of a paint: whether its discs may fall apart
    std::vector<RowSpan> paint_;      // what the pixel loop paints, gathered first
    std::vector<Hit> hits_;
};

}  // namespace brush
