#include "platform/render/ShapeCache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/render/TextureUploads.h"

namespace platform {
namespace {

// Every parameter, floats in hex so that equal keys mean equal bitmaps.
std::string KeyOf(const ShapeParams& s) {
    char buf[512];
    auto c = [](Color v) { return std::array<float, 4>{v.r, v.g, v.b, v.a}; };
    const auto c1 = c(s.color), c2 = c(s.color2), cb = c(s.borderColor);
    std::snprintf(buf, sizeof buf, "%d %d %d %a %a %d %a %a %a %a|%a %a %a %a|%a|%a %a %a %a|%a",
                  static_cast<int>(s.kind), s.width, s.height, s.radius, s.thickness,
                  s.gradient ? 1 : 0, c1[0], c1[1], c1[2], c1[3], c2[0], c2[1], c2[2], c2[3],
                  s.border, cb[0], cb[1], cb[2], cb[3], s.shadow);
    return buf;
}

std::atomic<float> outputPixelsPerUnit{0};

bool ScaledOutput() {
    return outputPixelsPerUnit.load(std::memory_order_relaxed) > 0;
}

}  // namespace

// In steps of 1/64 rounded up, so that a window resized by a pixel does not make new textures.
float OutputScaleFor(float pixelsPerUnit) {
    const float out = outputPixelsPerUnit.load(std::memory_order_relaxed);
    if (!(out > 0) || !(pixelsPerUnit > 0)) {
        return 1;
    }
    return std::clamp(std::ceil(out / pixelsPerUnit * 64) / 64, 0.25f, 1.0f);
}

namespace {

// A square-cornered shape without border or shadow is the same in every column but its two
// anti-aliased edge ones: a single column stretched over the width draws it.
bool SameInEveryColumn(const ShapeParams& s) {
    const bool box =
        s.kind == ShapeParams::Kind::RoundRect || s.kind == ShapeParams::Kind::Gradient;
    return box && s.radius <= 0 && s.border <= 0 && s.shadow <= 0;
}

DecodedImage InnerColumn(ShapeParams s) {
    // The middle of three columns is an inner column of any wider box, row for row.
    s.width = 3;
    const DecodedImage three = RasterizeShape(s);
    DecodedImage out;
    out.width = 1;
    out.height = three.height;
    out.rgba.resize(size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.rgba[size_t(y) * 4], &three.rgba[(size_t(y) * 3 + 1) * 4], 4);
    }
    return out;
}

// Columns at each end of a box-like shape beyond which every column is the same: past the
// corners, the border, the shadow's blur and one more for filtering. 0 where that leaves no
// more than half the width to stretch.
int EndColumns(const ShapeParams& s) {
    const bool box = s.kind == ShapeParams::Kind::RoundRect ||
                     s.kind == ShapeParams::Kind::Gradient || s.kind == ShapeParams::Kind::Bar;
    if (!box) {
        return 0;
    }
    const float radius = s.kind == ShapeParams::Kind::Bar ? s.height / 2.0f : s.radius;
    const int ends = static_cast<int>(std::ceil(radius + s.border + s.shadow)) + 3;
    return (2 * ends + 1) * 2 <= s.width ? ends : 0;
}

// The shape narrowed to its two ends around one middle column: a narrower box has the same
// ends, row for row.
DecodedImage EndsAndMiddle(ShapeParams s, int ends) {
    s.width = 2 * ends + 1;
    return RasterizeShape(s);
}

std::shared_ptr<Texture2D> Rasterize(const ShapeParams& shape, bool keepPixels, float scale = 1,
                                     bool column = false, bool sliced = false) {
    const ShapeParams stored = scale < 1 ? ScaledShape(shape, scale) : shape;
    const int ends = sliced ? EndColumns(stored) : 0;
    DecodedImage image = column ? InnerColumn(stored)
                         : ends ? EndsAndMiddle(stored, ends)
                                : RasterizeShape(stored);
    auto tex = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
    tex->SetArtSize(shape.width, shape.height);
    tex->SetEndColumns(ends);
    tex->keepPixels = keepPixels;
    TextureUploads::Add(tex);
    return tex;
}

}  // namespace

ShapeParams ScaledShape(const ShapeParams& shape, float scale) {
    ShapeParams s = shape;
    s.width = std::max(1, static_cast<int>(std::lround(shape.width * scale)));
    s.height = std::max(1, static_cast<int>(std::lround(shape.height * scale)));
    s.radius *= scale;
    s.thickness *= scale;
    s.border *= scale;
    s.shadow *= scale;
    return s;
}

void SetShapeOutputScale(float pixelsPerUnit) {
    outputPixelsPerUnit.store(pixelsPerUnit, std::memory_order_relaxed);
}

std::shared_ptr<Texture2D> MakeShapeTexture(const ShapeParams& shape) {
    // Painted pixels are read back at the authored size.
    return Rasterize(shape, true);
}

std::shared_ptr<Texture2D> SharedShapeTexture(const ShapeParams& shape, float pixelsPerUnit) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Texture2D>> shared;
    const float scale = OutputScaleFor(pixelsPerUnit);
    // Only for a renderer showing art at its output size, which draws stretched art as is.
    const bool column = ScaledOutput() && SameInEveryColumn(shape);
    // Drawn in three pieces, which only such a renderer does.
    const bool sliced = ScaledOutput() && !column;
    char scaleKey[32];
    std::snprintf(scaleKey, sizeof scaleKey, "|%a|%d%d", scale, column ? 1 : 0, sliced ? 1 : 0);
    const std::string key = KeyOf(shape) + scaleKey;
    {
        std::lock_guard lock(mutex);
        if (auto it = shared.find(key); it != shared.end()) {
            if (auto alive = it->second.lock()) {
                return alive;
            }
            shared.erase(it);
        }
    }
    auto tex = Rasterize(shape, false, scale, column, sliced);
    std::lock_guard lock(mutex);
    auto& slot = shared[key];
    if (auto other = slot.lock()) {
        return other;
    }
    slot = tex;
    return tex;
}

}  // namespace platform
