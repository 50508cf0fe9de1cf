#pragma once
#include <string>
#include <vector>

#include "platform/render/TextRasterizer.h"

namespace platform {

struct TextLayoutInput {
    std::string text;
    FontKey font;  // pixelSize: the wanted size (the largest with best fit)
    float boxWidth = 0;
    float boxHeight = 0;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1;
};

struct TextLayoutResult {
    int pixelSize = 0;
    int lineSkip = 0;
    std::vector<std::string> lines;
    std::vector<int> widths;
    bool fits = true;
};

// Breaks text into lines: at "\n", at spaces, and between CJK characters (which have no spaces),
// by the rules in LineBreaks.h.
// With best fit the size shrinks until the lines fit the box (down to minSize).
TextLayoutResult LayoutText(TextRasterizer& r, const TextLayoutInput& in);

// Where each laid-out line starts in the text (byte offsets); empty when a line is not a piece
// of the text as it stands.
std::vector<size_t> LineStarts(const std::string& text, const TextLayoutResult& layout);

}  // namespace platform
