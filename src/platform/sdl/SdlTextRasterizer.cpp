#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/Files.h"
#include "platform/ui/CodePoint.h"

namespace platform::sdl {
namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto/";
constexpr const char* kEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// Noto Color Emoji is a bitmap font with one strike; this size selects it.
constexpr int kEmojiStrike = 109;

// SDL_ttf needs a terminated string, which a string_view does not promise.
std::string Key(std::string_view s) {
    return std::string(s);
}

// Takes ownership of raw and frees it on every path. A null surface or a failed conversion gives a
// default DecodedImage.
DecodedImage FromSurface(SDL_Surface* raw) {
    DecodedImage img;
    if (!raw) {
        return img;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        return img;
    }
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(size_t(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while the result has no
    // padding.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&img.rgba[size_t(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return img;
}

// The face of a language in Noto's CJK collections, or -1 for Latin and Cyrillic.
// Language numbers: 2 Korean, 3 Chinese, 7 Japanese.
int CjkFace(int language) {
    return language == 7 ? 0 : language == 2 ? 1 : language == 3 ? 2 : -1;
}

std::string LatinPath(bool bold) {
    return std::string(kNotoDir) + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf");
}

}  // namespace

// The CJK languages share one collection file, so the path alone does not select a language; the
// face index does. faceIndex may be null when only the path is wanted.
std::string FontPath(int language, bool bold, int* faceIndex) {
    const int face = CjkFace(language);
    if (faceIndex) {
        *faceIndex = face < 0 ? 0 : face;
    }
    if (face >= 0) {
        return std::string(kCjkDir) + (bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc");
    }
    return LatinPath(bold);
}

std::string SplitFontPath(int language, bool bold, int* faceIndex) {
    // The order must match the numbers CjkFace returns: language 3 gives face 2, so its bold file
    // is NotoSansCJKsc-Bold.otf.
    static constexpr const char* kSuffix[] = {"jp", "kr", "sc"};
    const int face = CjkFace(language);
    if (faceIndex) {
        *faceIndex = 0;
    }
    if (face >= 0) {
        return std::string(kCjkDir) + "NotoSansCJK" + kSuffix[face] +
               (bold ? "-Bold.otf" : "-Regular.otf");
    }
    return LatinPath(bold);
}

// Puts the suffix before the extension: NotoSansCJKjp-Bold.otf becomes
// NotoSansCJKjp-Bold-names.otf. The path must contain a dot, or the second substr throws
// std::out_of_range.
std::string NamesFontPath(const std::string& splitPath) {
    const size_t dot = splitPath.rfind('.');
    return splitPath.substr(0, dot) + "-names" + splitPath.substr(dot);
}

void CheckFonts(const std::string& root, bool withCjk) {
    const std::pair<std::string, const char*> files[] = {
        {FontPath(0, false, nullptr), "fonts-noto-core"},
        {FontPath(0, true, nullptr), "fonts-noto-core"},
        {FontPath(7, false, nullptr), "fonts-noto-cjk"},
        {FontPath(7, true, nullptr), "fonts-noto-cjk"},
        {kEmojiFile, "fonts-noto-color-emoji"},
    };
    const std::string standard = kFontRoot;
    for (const auto& [file, package] : files) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (!withCjk && file.rfind(kCjkDir, 0) == 0) {
            continue;
        }
        // Cuts off as many characters as kFontRoot has and puts root in their place, so each
        // listed path must begin with kFontRoot.
        const std::string path = root + file.substr(standard.size());
        if (!FileExists(path)) {
            throw std::runtime_error("font file not found: " + path +
                                     " (install the Debian package " + package + ")");
        }
    }
}

SdlTextRasterizer::SdlTextRasterizer(FontFiles files) : files_(std::move(files)) {
    if (!files_.locate) {
        files_.locate = FontPath;
    }
    // With a here callback the CJK files may come later, so only the Latin and emoji fonts must
    // exist now. A missing one throws before SDL_ttf is started.
    CheckFonts(kFontRoot, !files_.here);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
    }
}

// Closing fonts needs SDL_ttf still running, so this object must go before any TTF_Quit.
SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [k, f] : fonts_) {
        TTF_CloseFont(f);
    }
    if (emoji_) {
        TTF_CloseFont(emoji_);
    }
}

// Only the emoji font is closed, and RenderEmoji opens it again when needed; the text fonts stay
// open.
void SdlTextRasterizer::ReleaseCaches() {
    std::lock_guard lock(mutex_);
    if (emoji_) {
        TTF_CloseFont(emoji_);
        emoji_ = nullptr;
    }
}

// Without a callback every file counts as present.
bool SdlTextRasterizer::Here(const std::string& path) const {
    return !files_.here || files_.here(path);
}

std::string SdlTextRasterizer::StandIn(const std::string& path) const {
    if (!files_.standIn) {
        return {};
    }
    std::string small = files_.standIn(path);
    return FileExists(small) ? small : std::string();
}

TTF_Font* SdlTextRasterizer::Open(const std::string& path, int face, int group,
                                  const FontKey& font) {
    const auto key = std::make_tuple(group, font.bold, font.pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    // Emptying the cache closes handles returned earlier, so a TTF_Font* must not be used after
    // another call to Open.
    if (fonts_.size() > 64) {
        for (auto& [k, f] : fonts_) {
            TTF_CloseFont(f);
        }
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), font.pixelSize, face);
    if (!f) {
        throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

// NextCodePoint moves i past each character, hence no step in the loop. Empty text counts as
// covered.
bool SdlTextRasterizer::Covers(TTF_Font* font, std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        if (!TTF_GlyphIsProvided32(font, NextCodePoint(utf8, i))) {
            return false;
        }
    }
    return true;
}

bool SdlTextRasterizer::FaceReady(const FontKey& font, std::string_view utf8) {
    std::lock_guard lock(mutex_);
    const std::string path = files_.locate(font.language, font.bold, nullptr);
    if (Here(path)) {
        return true;
    }
    // Text that the small stand-in face holds (the language list's names) needs no fetch.
    if (const std::string small = StandIn(path);
        !small.empty() && Covers(Open(small, 0, 100 + CjkFace(font.language), font), utf8)) {
        return true;
    }
    if (files_.fetch) {
        // The fetch is called with mutex_ held, so a slow one holds up other threads that measure
        // or draw.
        files_.fetch(path);
    }
    return false;
}

// Call it with mutex_ held, as Open changes fonts_. Measuring and drawing both choose their face
// here, so widths match the drawn text as long as no font file arrives in between.
TTF_Font* SdlTextRasterizer::Font(const FontKey& font, std::string_view utf8) {
    int face = 0;
    const std::string path = files_.locate(font.language, font.bold, &face);
    // Latin languages share one font object per size; so does a face still on its way, whose
    // language the Latin face stands in for unless its small stand-in holds the text.
    const int group = CjkFace(font.language);
    if (group < 0 || Here(path)) {
        return Open(path, face, group, font);
    }
    if (const std::string small = StandIn(path); !small.empty()) {
        TTF_Font* f = Open(small, 0, 100 + group, font);
        if (Covers(f, utf8)) {
            return f;
        }
    }
    return Open(LatinPath(font.bold), 0, -1, font);
}

int SdlTextRasterizer::MeasureWidth(const FontKey& font, std::string_view utf8) {
    std::lock_guard lock(mutex_);
    int w = 0, h = 0;
    const std::string s = Key(utf8);
    TTF_SizeUTF8(Font(font, s), s.c_str(), &w, &h);
    return w;
}

int SdlTextRasterizer::LineSkip(const FontKey& font) {
    std::lock_guard lock(mutex_);
    // The line height of the face that draws the text (a stand-in holds "" too).
    return TTF_FontLineSkip(Font(font, ""));
}

// Drawn in white so that a tint can colour it later: white times a colour is that colour.
DecodedImage SdlTextRasterizer::RenderLine(const FontKey& font, std::string_view utf8) {
    std::lock_guard lock(mutex_);
    const std::string s = Key(utf8);
    return FromSurface(
        TTF_RenderUTF8_Blended(Font(font, s), s.c_str(), SDL_Color{255, 255, 255, 255}));
}

DecodedImage SdlTextRasterizer::RenderEmoji(std::string_view utf8) {
    std::lock_guard lock(mutex_);
    if (!emoji_) {
        emoji_ = TTF_OpenFont(kEmojiFile, kEmojiStrike);
        if (!emoji_) {
            throw std::runtime_error(std::string("cannot open font ") + kEmojiFile + ": " +
                                     TTF_GetError());
        }
    }
    const std::string s = Key(utf8);
    // SDL_ttf draws a box for a missing glyph; refuse it so bad content fails at load.
    size_t at = 0;
    // An empty string is refused like an unknown emoji and never reaches NextCodePoint.
    const Uint32 first = s.empty() ? 0 : NextCodePoint(s, at);
    if (s.empty() || !TTF_GlyphIsProvided32(emoji_, first)) {
        throw std::runtime_error("emoji '" + s + "' is not in " + kEmojiFile);
    }
    DecodedImage img =
        FromSurface(TTF_RenderUTF8_Blended(emoji_, s.c_str(), SDL_Color{255, 255, 255, 255}));
    // Each emoji is drawn once per asset: setting the size again empties the glyph cache,
    // which would keep a 136x128 colour bitmap for every emoji of the level.
    TTF_SetFontSize(emoji_, kEmojiStrike);
    if (img.width == 0) {
        throw std::runtime_error("emoji '" + s + "' could not be drawn: " + TTF_GetError());
    }
    return img;
}

}  // namespace platform::sdl
