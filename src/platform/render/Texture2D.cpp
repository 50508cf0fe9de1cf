/*
 * Holds a texture's pixels on the CPU and tracks which part still has to reach the renderer. Rows
 * are stored top first while callers count y from the bottom, so pixel access maps y to row height
 * - 1 - y. Writing pixels marks nothing by itself: Apply must follow, which sets or grows the
 * dirty rectangle and bumps the version, and TakePendingUpload then hands that rectangle over and
 * resets it. After ReleasePixels the buffer is empty, so reads give zero and writes and Apply do
 * nothing.
 */
#include "platform/render/Texture2D.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty side is left out, since its corner would stretch the result: {0, 0, 0, 0} with {5,
    // 5, 2, 2} gives {5, 5, 2, 2}, not {0, 0, 7, 7}.
    if (Empty()) {
        return o;
    }
    if (o.Empty()) {
        return *this;
    }
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture2D::Texture2D(int width, int height, Color fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("texture size must be positive, got " + std::to_string(width) +
                                    "x" + std::to_string(height));
    }
    pixels_.resize(size_t(width) * height * 4);
    Fill(fill);
    dirty_ = {};
}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgbaTopDown)
    : width_(width), height_(height), pixels_(std::move(rgbaTopDown)) {
    if (width <= 0 || height <= 0 || pixels_.size() != size_t(width) * height * 4) {
        throw std::invalid_argument("texture pixels do not match " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
}

std::shared_ptr<Texture2D> Texture2D::Clone() const {
    // Needs the pixels: once they are released, the empty buffer fails the constructor's size
    // check and this throws std::invalid_argument.
    auto copy = std::make_shared<Texture2D>(width_, height_, pixels_);
    copy->SetArtSize(artWidth_, artHeight_);
    copy->SetEndColumns(endColumns_);
    return copy;
}

void Texture2D::ReleasePixels() {
    // Swapping with an empty vector gives the memory back, where clear() would keep it as
    // capacity.
    std::vector<uint8_t>().swap(pixels_);
    dirty_ = {};
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) {
        return {0, 0, 0, 0};
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p = pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

uint32_t Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) {
        return 0;
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    uint32_t v;
    std::memcpy(&v, pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * 4, 4);
    return v;
}

void Texture2D::SetPixel32(int x, int y, uint32_t rgba) {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::memcpy(pixels_.data() + (size_t(height_ - 1 - y) * width_ + x) * 4, &rgba, 4);
}

void Texture2D::Fill(Color c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        std::memcpy(&pixels_[i], px, 4);
    }
}

void Texture2D::Apply() {
    if (pixels_.empty()) {
        return;
    }
    dirty_ = {0, 0, width_, height_};
    ++version_;
}

void Texture2D::Apply(int x, int y, int w, int h) {
    // Clip, then flip to top-down rows.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (pixels_.empty() || x1 <= x0 || y1 <= y0) {
        return;
    }
    // In a texture 10 high, y 2 with h 3 covers bottom-up rows 2 to 4; y1 is 5, so the topmost
    // stored row is 10 - 5 = 5.
    dirty_ = dirty_.Union({x0, height_ - y1, x1 - x0, y1 - y0});
    ++version_;
}

PixelRect Texture2D::TakePendingUpload() {
    PixelRect r = dirty_;
    dirty_ = {};
    return r;
}

}  // namespace platform
