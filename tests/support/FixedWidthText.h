#pragma once
#include <algorithm>
#include <string_view>

#include "platform/render/TextRasterizer.h"

// A rasteriser whose every code point is half the font size wide, with lines one font size
// apart: layouts come out the same on every machine.
class FixedWidthText : public platform::TextRasterizer {
public:
    static int CodePoints(std::string_view s) {
        int n = 0;
        for (unsigned char c : s) {
            n += (c & 0xC0) != 0x80;
        }
        return n;
    }
    int MeasureWidth(const platform::FontKey& f, std::string_view s) override {
        return CodePoints(s) * f.pixelSize / 2;
    }
    int LineSkip(const platform::FontKey& f) override { return f.pixelSize; }
    platform::DecodedImage RenderLine(const platform::FontKey& f, std::string_view s) override {
        ++lines;
        platform::DecodedImage img;
        img.width = std::max(1, MeasureWidth(f, s));
        img.height = f.pixelSize;
        img.rgba.assign(size_t(img.width) * img.height * 4, 255);
        return img;
    }
    platform::DecodedImage RenderEmoji(std::string_view) override { return {}; }
    int lines = 0;
};
