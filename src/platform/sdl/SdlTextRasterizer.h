#pragma once
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// SDL_ttf with the Noto fonts: NotoSans for Latin and Cyrillic, NotoSansCJK faces for Japanese,
// Korean and Chinese, Noto Color Emoji. One lock: SDL_ttf fonts are not thread-safe.
class SdlTextRasterizer : public TextRasterizer {
public:
    // Throws std::runtime_error naming a missing font file and its package.
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;

    int MeasureWidth(const FontKey& font, std::string_view utf8) override;
    int LineSkip(const FontKey& font) override;
    DecodedImage RenderLine(const FontKey& font, std::string_view utf8) override;
    DecodedImage RenderEmoji(std::string_view utf8) override;

private:
    TTF_Font* Font(const FontKey& font);
    std::mutex mutex_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    TTF_Font* emoji_ = nullptr;
};

// Where the fonts live, for error messages and tests.
std::string FontPath(int language, bool bold, int* faceIndex);

// Debian's font folder, under which FontPath's files lie.
inline constexpr const char* kFontRoot = "/usr/share/fonts";
// Throws std::runtime_error naming the first font file missing under `root` (laid out like
// kFontRoot) and the Debian package that provides it.
void CheckFonts(const std::string& root = kFontRoot);

}  // namespace platform::sdl
