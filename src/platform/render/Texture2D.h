#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace platform {

// An integer pixel rectangle, inclusive-exclusive; empty when width or height is 0.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
    // The smallest rectangle holding both.
    PixelRect Union(const PixelRect& o) const;
};

// A texture with CPU pixels: RGBA8, straight alpha, rows stored top row first (as SDL and PNG
// want them). Pixel coordinates have y = 0 at the bottom row, as game code expects.
// Apply() records what changed; the renderer uploads that rectangle at most once per frame.
class Texture2D {
public:
    Texture2D(int width, int height, Color fill = {0, 0, 0, 0});
    Texture2D(int width, int height, std::vector<uint8_t> rgbaTopDown);

    // A copy of the pixels with no renderer texture yet (for painting on a shared asset).
    std::shared_ptr<Texture2D> Clone() const;

    int width() const { return width_; }
    int height() const { return height_; }
    // The size of the art the pixels stand for, in the pixels sprite rects use: larger than the
    // texture where smooth art was stored at the output's size rather than its authored one.
    int artWidth() const { return artWidth_ ? artWidth_ : width_; }
    int artHeight() const { return artHeight_ ? artHeight_ : height_; }
    void SetArtSize(int w, int h) {
        artWidth_ = w;
        artHeight_ = h;
    }
    bool StoredAtArtSize() const { return artWidth() == width_ && artHeight() == height_; }
    // Non-zero where the pixels hold only the art's two ends, this many columns each, around
    // one middle column that is stretched between them when drawn (the texture is 2n+1 wide).
    int endColumns() const { return endColumns_; }
    void SetEndColumns(int n) { endColumns_ = n; }

    Color GetPixel(int x, int y) const;       // clamped at the edges
    void SetPixel(int x, int y, Color c);     // ignored outside
    uint32_t GetPixel32(int x, int y) const;  // RGBA bytes packed little-endian
    void SetPixel32(int x, int y, uint32_t rgba);
    void Fill(Color c);

    // Raw access: width*height*4 bytes, top row first (none once the pixels are released).
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }
    int rowBytes() const { return width_ * 4; }
    // The first byte of bottom-up row y (y = 0 is the bottom row); step rows with -rowBytes().
    uint8_t* BottomRow(int y = 0) { return pixels_.data() + size_t(height_ - 1 - y) * rowBytes(); }

    // Marks the whole texture, or the rectangle (bottom-up pixel coordinates), for upload.
    void Apply();
    void Apply(int x, int y, int w, int h);
    // The pending upload in top-down rows (the renderer's view); Take clears it.
    PixelRect PendingUpload() const { return dirty_; }
    PixelRect TakePendingUpload();
    // Bumps on every Apply, so caches can tell a texture has new content.
    uint64_t version() const { return version_; }

    // The renderer's texture for this one (opaque; freed with the texture).
    std::shared_ptr<void> gpu;
    // Set once the renderer has made its texture from the pixels.
    bool uploadedOnce = false;
    // False for art that is only drawn: once the renderer holds it, the CPU copy goes (reads
    // then see transparent pixels and writes are ignored).
    bool keepPixels = true;
    void ReleasePixels();
    bool hasPixels() const { return !pixels_.empty(); }

private:
    int width_, height_;
    int artWidth_ = 0, artHeight_ = 0;
    int endColumns_ = 0;
    std::vector<uint8_t> pixels_;
    PixelRect dirty_;
    uint64_t version_ = 1;
};

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace platform
