#include "platform/ui/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace platform {
namespace {
std::atomic<uint64_t> g_renders{0};
}

const std::vector<std::pair<const char*, TextAnchor>>& FieldCodec<TextAnchor>::Names() {
    static const std::vector<std::pair<const char*, TextAnchor>> names = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    return names;
}

Text::Text(const Text& o)
    : Graphic(o),
      text(o.text),
      fontSize(o.fontSize),
      alignment(o.alignment),
      wrap(o.wrap),
      bestFit(o.bestFit),
      minSize(o.minSize),
      bold(o.bold),
      lineSpacing(o.lineSpacing),
      fontLanguage(o.fontLanguage) {}

uint64_t Text::RenderCount() {
    return g_renders.load();
}

int Text::renderedFontSize() const {
    return cache_->fontSize;
}

const std::vector<std::string>& Text::renderedLines() const {
    return cache_->lines;
}

std::shared_ptr<Texture2D> Text::Render(Rect screenRect, float pixelScale) {
    const int w = static_cast<int>(std::ceil(screenRect.width));
    const int h = static_cast<int>(std::ceil(screenRect.height));
    if (text.empty() || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        return nullptr;
    }
    auto rasterizer = TextRasterizer::Get();
    if (!rasterizer) {
        return nullptr;
    }
    const int language = fontLanguage >= 0 ? fontLanguage : TextLanguage();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    const int minPx = std::max(1, static_cast<int>(std::lround(minSize * pixelScale)));
    const Look look{w, h, px, minPx, language, alignment, wrap, bestFit, bold, lineSpacing};
    if (cache_->texture && cache_->look == look && cache_->text == text) {
        return cache_->texture;
    }
    // Its face is still on its way: keep what is shown (nothing, the first time) rather than
    // boxes, and draw it once the face is here.
    if (!rasterizer->FaceReady({language, bold, px}, text)) {
        return cache_->texture;
    }
    ++g_renders;

    TextLayoutInput in;
    in.text = text;
    in.font = {language, bold, px};
    in.boxWidth = float(w);
    in.boxHeight = float(h);
    in.wrap = wrap;
    in.bestFit = bestFit;
    in.minSize = minPx;
    in.lineSpacing = lineSpacing;
    TextLayoutResult lay = LayoutText(*rasterizer, in);

    auto tex = std::make_shared<Texture2D>(w, h, Color{1, 1, 1, 0});
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const int blockH = lay.lineSkip * static_cast<int>(lay.lines.size());
    int top = row == 0 ? 0 : row == 1 ? (h - blockH) / 2 : h - blockH;
    const FontKey font{language, bold, lay.pixelSize};
    uint8_t* dst = tex->data();
    for (size_t i = 0; i < lay.lines.size(); ++i, top += lay.lineSkip) {
        if (lay.lines[i].empty() || top >= h || top + lay.lineSkip <= 0) {
            continue;
        }
        const DecodedImage line = rasterizer->RenderLine(font, lay.lines[i]);
        const int lw = line.width;
        const int left = column == 0 ? 0 : column == 1 ? (w - lw) / 2 : w - lw;
        for (int y = 0; y < line.height; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= h) {
                continue;
            }
            for (int x = 0; x < lw; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= w) {
                    continue;
                }
                uint8_t& a = dst[(size_t(ty) * w + tx) * 4 + 3];
                a = std::max(a, line.rgba[(size_t(y) * lw + x) * 4 + 3]);
            }
        }
    }
    tex->Apply();
    cache_->text = text;
    cache_->look = look;
    cache_->texture = tex;
    cache_->lines = std::move(lay.lines);
    cache_->fontSize = static_cast<int>(std::lround(lay.pixelSize / std::max(0.001f, pixelScale)));
    return tex;
}

}  // namespace platform
