#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/ImageDecoder.h"

namespace platform {

// A font: the language picks the face (Latin and Cyrillic, Japanese, Korean, Chinese).
struct FontKey {
    int language = 0;
    bool bold = false;
    int pixelSize = 32;
    bool operator==(const FontKey&) const = default;
};

// Text and emoji rasterising. The SDL backend installs the SDL_ttf one at start. Thread-safe:
// the loader rasterises emoji sprites on a background thread.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Whether the text can be drawn in the font's face now. A face fetched on demand (the
    // browser's CJK faces) is asked for by this call; until it arrives labels in it wait.
    virtual bool FaceReady(const FontKey&, std::string_view) { return true; }
    virtual int MeasureWidth(const FontKey& font, std::string_view utf8) = 0;
    // Distance between baselines, and the height of one line's bitmap.
    virtual int LineSkip(const FontKey& font) = 0;
    // White text with its coverage in alpha, one line, tightly as wide as measured.
    virtual DecodedImage RenderLine(const FontKey& font, std::string_view utf8) = 0;
    // A colour emoji at its fixed strike. Throws std::runtime_error when it has no glyph.
    virtual DecodedImage RenderEmoji(std::string_view utf8) = 0;
    // Lets go of what it keeps only to draw faster next time (emoji are drawn while a level
    // loads, and not again until the next one does).
    virtual void ReleaseCaches() {}

    static void Install(std::shared_ptr<TextRasterizer> rasterizer);
    static std::shared_ptr<TextRasterizer> Get();
};

// The language whose font labels use (the game's language numbering). The localisation code
// calls it when the language changes; labels re-render on the next frame.
void SetTextLanguage(int languageNumber);
int TextLanguage();

}  // namespace platform
