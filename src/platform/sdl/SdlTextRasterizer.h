#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// Where the rasteriser finds its faces. By default every face lies on disk in Debian's files;
// the browser keeps the CJK faces apart and fetches one when a language first needs it.
struct FontFiles {
    // The file of a language's face, and the face's index in it.
    std::function<std::string(int language, bool bold, int* face)> locate;
    // Whether that file is at hand, and how to fetch it when it is not (called again while
    // it comes, so once is the fetcher's to keep). Empty: every file is on disk.
    std::function<bool(const std::string& path)> here;
    std::function<void(const std::string& path)> fetch;
    // A small face on disk with a few of that file's characters (the language list's names),
    // which draws them without fetching the file; empty for none.
    std::function<std::string(const std::string& path)> standIn;
};

// SDL_ttf with the Noto fonts: NotoSans for Latin and Cyrillic, NotoSansCJK faces for Japanese,
// Korean and Chinese, Noto Color Emoji. One lock: SDL_ttf fonts are not thread-safe.
class SdlTextRasterizer : public TextRasterizer {
public:
    // Throws std::runtime_error naming a missing font file and its package (those fetched
    // on demand are not checked).
    explicit SdlTextRasterizer(FontFiles files = {});
    ~SdlTextRasterizer() override;

    // False while the face is being fetched, unless its stand-in holds the text; meanwhile
    // the Latin face stands in for it.
    bool FaceReady(const FontKey& font, std::string_view utf8) override;
    int MeasureWidth(const FontKey& font, std::string_view utf8) override;
    int LineSkip(const FontKey& font) override;
    DecodedImage RenderLine(const FontKey& font, std::string_view utf8) override;
    DecodedImage RenderEmoji(std::string_view utf8) override;
    // Closes the emoji font and its face; the next emoji opens it again.
    void ReleaseCaches() override;

private:
    // The font that draws utf8 in this face now (its own, its stand-in's or the Latin one).
    TTF_Font* Font(const FontKey& font, std::string_view utf8);
    TTF_Font* Open(const std::string& path, int face, int group, const FontKey& font);
    bool Here(const std::string& path) const;
    std::string StandIn(const std::string& path) const;
    static bool Covers(TTF_Font* font, std::string_view utf8);
    FontFiles files_;
    std::mutex mutex_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    TTF_Font* emoji_ = nullptr;
};

// Where the fonts live, for error messages and tests.
std::string FontPath(int language, bool bold, int* faceIndex);
// The same faces with each CJK face in a file of its own (the browser's, cut down at build
// time): NotoSansCJKjp-Regular.otf beside the collections, face 0.
std::string SplitFontPath(int language, bool bold, int* faceIndex);
// A split face's stand-in with the language list's characters: NotoSansCJKjp-Regular-names.otf.
std::string NamesFontPath(const std::string& splitPath);

// Debian's font folder, under which FontPath's files lie.
inline constexpr const char* kFontRoot = "/usr/share/fonts";
// Throws std::runtime_error naming the first font file missing under `root` (laid out like
// kFontRoot) and the Debian package that provides it. withCjk false leaves out the CJK faces.
void CheckFonts(const std::string& root = kFontRoot, bool withCjk = true);

}  // namespace platform::sdl
