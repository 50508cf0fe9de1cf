#pragma once
#include <cstddef>
#include <cstdint>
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
// position (prev at the origin).
std::vector<platform::Vec2> StrokeCentres(platform::Vec2 prev, platform::Vec2 c, float step);

// Keeps per-radius tables between calls; one per puzzle.
class Painter {
public:
    // Stamps every centre in order. Trigger sets are tested in the order given.
    void Stroke(const PixelView& px, const std::vector<platform::Vec2>& centres, int radius,
                Rgba8 color, float tolerance, std::vector<TriggerSet>& sets, DirtyRect& dirty);

    // Number of pixel tests the plain loop makes for these stamps, for benchmarks.
    static uint64_t VisitCount(size_t stamps, int radius);

private:
    struct Held {
        std::vector<uint8_t> flags;
    };
    const std::vector<int>& HalfWidths(int radius);
    void FindTriggers(const PixelView& px, int cx, int cy, int radius, float tolerance,
                      std::vector<TriggerSet>& sets);
    std::vector<Held> held_;  // per set: which indices are reached (scratch, reused)

    int tableRadius_ = -1;
    std::vector<int> halfWidth_;  // per |d|: the largest |e| with the pixel inside the disc
    struct Hit {
        int x, y, set, index;
    };
    std::vector<Hit> hits_;
};

}  // namespace brush
