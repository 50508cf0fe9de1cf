#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumField.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of a label as laid out: its box in screen pixels (origin bottom left), one line
// high, and the font size the layout chose (screen pixels).
struct TextSpan {
    Rect screen;
    int pixelSize = 0;
};

// A text label laid out in its rect: wrapping, alignment and best fit (shrinks down to
// minSize). The font follows the current text language; bold uses the bold face.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 12;
    bool bold = false;
    float lineSpacing = 1;
    // The language whose font this label uses; -1 follows the current text language (a label
    // naming a language in its own script keeps that script's font).
    int fontLanguage = -1;

    Text() {
        color = {0.2f, 0.18f, 0.25f, 1};
        raycastTarget = false;
    }
    // A copy lays itself out again; it never shares the original's bitmap.
    Text(const Text& o);
    Text& operator=(const Text&) = delete;

    static void Describe(FieldTable<Text>& t) {
        t.Field("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Base<Graphic>();
        t.Field("alignment", &Text::alignment);
        t.Field("wrap", &Text::wrap);
        t.Field("bestFit", &Text::bestFit);
        t.Field("minSize", &Text::minSize);
        t.Field("bold", &Text::bold);
        t.Field("lineSpacing", &Text::lineSpacing);
        t.Field("fontLanguage", &Text::fontLanguage);
    }

    // The label as a white bitmap (tint with color) covering the screen rect, rendered again
    // only when something that changes its pixels changed. Null when there is nothing to draw
    // or no rasteriser.
    std::shared_ptr<Texture2D> Render(Rect screenRect, float pixelScale);
    // The size the last render used (after best fit), in reference pixels.
    int renderedFontSize() const;
    // The lines the last render broke the text into.
    const std::vector<std::string>& renderedLines() const;

    // Number of label renders since start, for cache tests and benchmarks.
    static uint64_t RenderCount();

    // Where the bytes [begin, end) of the text land when laid out in that screen rect. False
    // when the text does not hold them on one line, or there is no rasteriser.
    bool Span(size_t begin, size_t end, Rect screenRect, float pixelScale, TextSpan& out) const;
    // Leaves the bytes [begin, end) out of the drawing; the rest stays where the layout put it.
    void HideSpan(size_t begin, size_t end) {
        hiddenBegin_ = begin;
        hiddenEnd_ = end;
    }
    void ShowAll() { HideSpan(0, 0); }

    void DumpState(Json& out) const override { out["text"] = text; }

private:
    // Everything besides the text that changes the pixels.
    struct Look {
        int width = 0, height = 0, pixelSize = 0, minPixelSize = 0, language = 0;
        size_t hiddenBegin = 0, hiddenEnd = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, bestFit = false, bold = false;
        float lineSpacing = 0;
        bool operator==(const Look&) const = default;
    };
    struct Cache {
        std::string text;
        Look look;
        std::shared_ptr<Texture2D> texture;
        int fontSize = 0;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Cache> cache_ = std::make_shared<Cache>();
    size_t hiddenBegin_ = 0, hiddenEnd_ = 0;

    Look LookFor(Rect screenRect, float pixelScale) const;
};

template <>
struct FieldCodec<TextAnchor> {
    static const std::vector<std::pair<const char*, TextAnchor>>& Names();
    static void Read(const Json& j, TextAnchor& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(TextAnchor v) { return WriteNamedEnum(v, Names()); }
};

}  // namespace platform
