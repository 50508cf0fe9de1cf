/*
 * Works out which part of the screen an image covers and which texture pixels go there. The
 * sprite's rect is turned into texel space, the screen rect is narrowed to keep the aspect, and
 * the fill then cuts both alike.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The sprite's rect in the texture's own pixels, top row first; in the art's pixels where the
// texture holds only the art's ends (the renderer maps those itself).
PixelRect TexelRect(const Sprite& s) {
    const Texture2D& t = *s.texture;
    const int th = t.artHeight();
    // Sprite rects count y from the bottom: in art 100 high, y 10 and height 20 start at row 70.
    const PixelRect art{s.rect.x, th - (s.rect.y + s.rect.height), s.rect.width, s.rect.height};
    if (t.StoredAtArtSize() || t.endColumns() > 0) {
        return art;
    }
    const double kx = double(t.width()) / t.artWidth(), ky = double(t.height()) / t.artHeight();
    // Edges are rounded, not sizes, so adjacent sprites still meet: at half size, x 33 and width
    // 33 give 17 to 33, and the next sprite starts at 33.
    const int x0 = int(std::lround(art.x * kx)), y0 = int(std::lround(art.y * ky));
    const int x1 = int(std::lround((art.x + art.width) * kx));
    const int y1 = int(std::lround((art.y + art.height) * ky));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

}  // namespace

bool Image::ComputeQuad(Rect r, Quad& out) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0 || r.width <= 0 || r.height <= 0) {
        return false;
    }
    PixelRect src{0, 0, 1, 1};
    if (const Sprite* s = sprite.get()) {
        src = TexelRect(*s);
        if (preserveAspect && s->rect.height > 0) {
            const float aspect = float(s->rect.width) / s->rect.height;
            // A square sprite in a 200x100 rect becomes 100 wide, moved right by 50.
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) / 2;
                r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) / 2;
                r.height = h;
            }
        }
    }
    if (fill < 1) {
        // Done after the aspect fit, so the fill is a share of the visible picture: 0.25 cuts a
        // width of 200 to 50 and 64 texels to 16.
        r.width *= fill;
        src.width = std::max(1, static_cast<int>(std::lround(src.width * fill)));
    }
    out = {r, src};
    return true;
}

void Image::DumpState(Json& out) const {
    if (!sprite.path.empty()) {
        out["sprite"] = sprite.path;
    }
    if (fillAmount < 1) {
        out["fillAmount"] = fillAmount;
    }
}

}  // namespace platform
