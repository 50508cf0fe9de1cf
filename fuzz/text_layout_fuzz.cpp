// Line breaking of any bytes (broken UTF-8 too) in any box width: no text is lost or repeated
// (only the spaces at line breaks go), and nothing crashes or hangs. The first byte sets the
// box width in code points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/TextRasterizer.h"
#include "platform/ui/TextLayout.h"

namespace {

// Every code point (each byte that does not continue one) is 10 px wide.
class FixedWidth : public platform::TextRasterizer {
public:
    int MeasureWidth(const platform::FontKey&, std::string_view s) override {
        int n = 0;
        for (unsigned char c : s) {
            n += (c & 0xC0) != 0x80;
        }
        return n * 10;
    }
    int LineSkip(const platform::FontKey&) override { return 20; }
    platform::DecodedImage RenderLine(const platform::FontKey&, std::string_view) override {
        return {};
    }
    platform::DecodedImage RenderEmoji(std::string_view) override { return {}; }
};

std::string WithoutSpaces(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    FixedWidth fixed;
    platform::TextLayoutInput in;
    in.text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    in.font.pixelSize = 20;
    in.boxWidth = float(1 + data[0] % 64) * 10;
    in.boxHeight = 1e6f;
    const platform::TextLayoutResult lay = platform::LayoutText(fixed, in);
    std::string joined;
    for (const std::string& line : lay.lines) {
        joined += line;
    }
    if (WithoutSpaces(joined) != WithoutSpaces(in.text) || lay.lines.size() > in.text.size() + 1) {
        __builtin_trap();
    }
    return 0;
}
