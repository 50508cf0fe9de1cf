/*
 * Turns a label into a bitmap and finds where a stretch of its bytes lands on screen. Drawing and
 * span lookup both reduce the label's settings to a Look in whole pixels and lay the text out from
 * it, so a span's box matches the drawn glyphs. Rendering caches its bitmap with the text and Look
 * that produced it and reuses it while both are equal. Bitmap rows count from the top while screen
 * rects start at the bottom, so the vertical direction flips on the way out.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace platform {
namespace {
// Shared by all labels; counts bitmaps actually drawn, not calls answered from the cache.
std::atomic<uint64_t> g_renders{0};
}

// Reading and writing the field both go through this table, so changing a string changes what is
// saved and which saved values are recognised.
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

// The cache and the hidden span are left out on purpose of the list: the copy gets its own empty
// cache and hides nothing. A new field that affects the label must be added here or copies lose
// it.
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
    // Zero until the first render; the getters report the last bitmap drawn, not edits made since.
    return cache_->fontSize;
}

const std::vector<std::string>& Text::renderedLines() const {
    return cache_->lines;
}

// Only the rect's size enters the result, so a label that moves without changing size keeps its
// bitmap.
Text::Look Text::LookFor(Rect screenRect, float pixelScale) const {
    const int language = fontLanguage >= 0 ? fontLanguage : TextLanguage();
    // Rounded to whole pixels and at least 1: size 48 at scale 0.5 gives 24, and a tiny scale
    // still gives a usable font.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    const int minPx = std::max(1, static_cast<int>(std::lround(minSize * pixelScale)));
    return {static_cast<int>(std::ceil(screenRect.width)),
            static_cast<int>(std::ceil(screenRect.height)),
            px,
            minPx,
            language,
            hiddenBegin_,
            hiddenEnd_,
            alignment,
            wrap,
            bestFit,
            bold,
            lineSpacing};
}

namespace {

// A label laid out in its bitmap: the lines and the row of the first one's top.
struct Placed {
    TextLayoutResult lay;
    FontKey font;
    int top = 0;
};

template <class Look>
Placed Place(TextRasterizer& r, const std::string& text, const Look& look) {
    TextLayoutInput in;
    in.text = text;
    // The wanted size goes in here, but best fit may shrink it, so measuring and drawing must use
    // p.font, which holds the size the layout chose.
    in.font = {look.language, look.bold, look.pixelSize};
    in.boxWidth = float(look.width);
    in.boxHeight = float(look.height);
    in.wrap = look.wrap;
    in.bestFit = look.bestFit;
    in.minSize = look.minPixelSize;
    in.lineSpacing = look.lineSpacing;
    Placed p;
    p.lay = LayoutText(r, in);
    p.font = {look.language, look.bold, p.lay.pixelSize};
    // Relies on TextAnchor listing three rows of three: MiddleRight is 5, so row 5 / 3 = 1 and
    // column 5 % 3 = 2.
    const int row = static_cast<int>(look.alignment) / 3;
    const int blockH = p.lay.lineSkip * static_cast<int>(p.lay.lines.size());
    // A block taller than the box gives a negative top: 160 rows in a height of 100 start at -30
    // when centred, and Render clips what falls outside.
    p.top = row == 0 ? 0 : row == 1 ? (look.height - blockH) / 2 : look.height - blockH;
    return p;
}

// Left edge of a line of width lw in a bitmap of width w.
int LineLeft(TextAnchor alignment, int w, int lw) {
    // The remainder gives the column, 0 for left to 2 for right. A line wider than the bitmap gets
    // a negative left edge unless left-aligned.
    const int column = static_cast<int>(alignment) % 3;
    return column == 0 ? 0 : column == 1 ? (w - lw) / 2 : w - lw;
}

// The box of the bytes [begin, end) in the bitmap, rows counted from the top; false when they
// do not sit on one line.
template <class Look>
bool SpanBox(TextRasterizer& r, const std::string& text, const Look& look, const Placed& p,
             size_t begin, size_t end, PixelRect& out) {
    // Also ends the call when nothing is hidden, since ShowAll sets the span to (0, 0).
    if (begin >= end || end > text.size()) {
        return false;
    }
    // Wrapping drops spaces at line ends, so byte offsets cannot be summed from line lengths. If a
    // line cannot be found in the text the list is empty and the result is false.
    const std::vector<size_t> starts = LineStarts(text, p.lay);
    for (size_t i = 0; i < starts.size(); ++i) {
        const std::string& line = p.lay.lines[i];
        if (begin < starts[i] || end > starts[i] + line.size()) {
            continue;
        }
        const std::string_view view(line);
        const size_t at = begin - starts[i];
        // The text before the span on its line is measured to find how far in it begins.
        const int x0 = at == 0 ? 0 : r.MeasureWidth(p.font, view.substr(0, at));
        const int w = r.MeasureWidth(p.font, view.substr(at, end - begin));
        out = {LineLeft(look.alignment, look.width, p.lay.widths[i]) + x0,
               p.top + p.lay.lineSkip * static_cast<int>(i), w, p.lay.lineSkip};
        return true;
    }
    return false;
}

}  // namespace

// Lays the text out afresh without touching the cache, so it works before any render. The hidden
// span does not affect layout, so hidden bytes can be located too.
bool Text::Span(size_t begin, size_t end, Rect screenRect, float pixelScale, TextSpan& out) const {
    auto rasterizer = TextRasterizer::Get();
    const Look look = LookFor(screenRect, pixelScale);
    if (!rasterizer || look.width <= 0 || look.height <= 0) {
        return false;
    }
    const Placed p = Place(*rasterizer, text, look);
    PixelRect box;
    if (!SpanBox(*rasterizer, text, look, p, begin, end, box)) {
        return false;
    }
    // Flips the rows: in a screen rect at y 100 with height 200, a box at row 30, 40 high, has its
    // bottom at 100 + 200 - 70 = 230.
    out.screen = {screenRect.x + float(box.x),
                  screenRect.y + screenRect.height - float(box.y + box.height), float(box.width),
                  float(box.height)};
    out.pixelSize = p.lay.pixelSize;
    return true;
}

std::shared_ptr<Texture2D> Text::Render(Rect screenRect, float pixelScale) {
    const Look look = LookFor(screenRect, pixelScale);
    const int w = look.width, h = look.height;
    // Returning here leaves the cache as it was, so a label that gets its old text and size back
    // can reuse its bitmap.
    if (text.empty() || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        return nullptr;
    }
    auto rasterizer = TextRasterizer::Get();
    if (!rasterizer) {
        return nullptr;
    }
    if (cache_->texture && cache_->look == look && cache_->text == text) {
        return cache_->texture;
    }
    // Its face is still on its way: keep what is shown (nothing, the first time) rather than
    // boxes, and draw it once the face is here.
    if (!rasterizer->FaceReady({look.language, look.bold, look.pixelSize}, text)) {
        // The cached text and look are not updated, so the comparison above keeps failing and
        // later calls ask for the face again.
        return cache_->texture;
    }
    ++g_renders;

    const Placed p = Place(*rasterizer, text, look);
    const TextLayoutResult& lay = p.lay;
    // White everywhere with zero alpha; only the alpha byte is written below, so colour comes
    // entirely from the tint.
    auto tex = std::make_shared<Texture2D>(w, h, Color{1, 1, 1, 0});
    int top = p.top;
    uint8_t* dst = tex->data();
    // The step down sits in the loop header so that skipped lines, empty or outside the bitmap,
    // still take their row.
    for (size_t i = 0; i < lay.lines.size(); ++i, top += lay.lineSkip) {
        if (lay.lines[i].empty() || top >= h || top + lay.lineSkip <= 0) {
            continue;
        }
        const DecodedImage line = rasterizer->RenderLine(p.font, lay.lines[i]);
        const int lw = line.width;
        const int left = LineLeft(alignment, w, lw);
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
                // A line's bitmap may reach into rows another line has drawn; the maximum keeps
                // the stronger coverage instead of erasing it.
                a = std::max(a, line.rgba[(size_t(y) * lw + x) * 4 + 3]);
            }
        }
    }
    // Cleared after all lines are drawn, from the same layout, so the remaining glyphs do not
    // shift.
    if (PixelRect hole; SpanBox(*rasterizer, text, look, p, hiddenBegin_, hiddenEnd_, hole)) {
        for (int y = std::max(0, hole.y); y < std::min(h, hole.y + hole.height); ++y) {
            for (int x = std::max(0, hole.x); x < std::min(w, hole.x + hole.width); ++x) {
                dst[(size_t(y) * w + x) * 4 + 3] = 0;
            }
        }
    }
    // Only drawn: the renderer may drop these pixels once it holds them.
    tex->keepPixels = false;
    tex->Apply();
    // Text and look are stored together with the bitmap they produced; the next call trusts that
    // match.
    cache_->text = text;
    cache_->look = look;
    cache_->texture = tex;
    cache_->lines = std::move(lay.lines);
    // Back to reference pixels: 24 at scale 0.5 reports 48. The lower bound avoids dividing by
    // zero.
    cache_->fontSize = static_cast<int>(std::lround(lay.pixelSize / std::max(0.001f, pixelScale)));
    return tex;
}

}  // namespace platform
