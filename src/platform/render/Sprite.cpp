/*
 * Turns a reference text into a sprite, a texture with a pivot and a pixels-per-unit figure, or
 * only checks that the text is well formed. The prefix picks the source: shapes come from the
 * shape cache, emoji from the text rasteriser, and other references are decoded from an asset
 * file. Query options go through one parser for all three, and emoji pixels may then be resized
 * before they become a texture. Pixel rectangles stay in art pixels even where the texture is
 * stored smaller, so world size does not depend on the stored resolution.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/Assets.h"
#include "platform/Files.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/RefOptions.h"
#include "platform/render/ShapeCache.h"
#include "platform/render/Shapes.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureUploads.h"

namespace platform {
namespace {

struct SpriteOptions {
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    // 0 keeps the height the rasteriser returned. ParseOptions rejects an explicit size=0, so 0
    // can only mean the option was not given.
    int size = 0;     // emoji only
    float scale = 1;  // emoji only
};

// Keys may come in any order and a repeated key overwrites the earlier value. With allowSize
// false, size and scale fall through to the unknown-option error, which is how shapes and files
// refuse them.
SpriteOptions ParseOptions(const std::string& query, const std::string& ref, bool allowSize) {
    SpriteOptions o;
    for (const RefOption& option : SplitRefOptions(query)) {
        const std::string& key = option.key;
        const std::string& value = option.value;
        try {
            if (key == "ppu") {
                o.ppu = std::stof(value);
                // Written as a negated comparison so that NaN, which std::stof can parse, is
                // rejected along with zero and negatives. Sprite::size() divides by this value.
                if (!(o.ppu > 0)) {
                    throw std::invalid_argument("ppu");
                }
            } else if (key == "pivot") {
                const size_t comma = value.find(',');
                if (comma == std::string::npos) {
                    throw std::invalid_argument("pivot");
                }
                o.pivot = {std::stof(value.substr(0, comma)), std::stof(value.substr(comma + 1))};
            } else if (key == "scale" && allowSize) {
                o.scale = std::stof(value);
                if (!(o.scale > 0 && o.scale <= 8)) {
                    throw std::invalid_argument("scale");
                }
            } else if (key == "size" && allowSize) {
                o.size = std::stoi(value);
                if (o.size <= 0 || o.size > 1024) {
                    throw std::invalid_argument("size");
                }
            } else {
                // A runtime_error is not a logic_error, so this message passes the catch below
                // unchanged.
                throw std::runtime_error("sprite '" + ref + "': unknown option '" + key + "'");
            }
        } catch (const std::logic_error&) {
            // std::stof and std::stoi throw invalid_argument or out_of_range, both logic_errors,
            // as do the range checks above, so every bad value ends in this one message.
            throw std::runtime_error("sprite '" + ref + "': bad value '" + value + "' for '" + key +
                                     "'");
        }
    }
    return o;
}

// Catmull-Rom weights of the four taps around a sample at fraction t past the second.
void CubicWeights(float t, float w[4]) {
    // The weights sum to 1. At t = 0 they are 0, 1, 0, 0, so the sample is the second tap itself;
    // at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625. The negative outer weights keep edges
    // crisp but can push a result outside 0..255.
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2 * t2 - t);
    w[1] = 0.5f * (3 * t3 - 5 * t2 + 2);
    w[2] = 0.5f * (-3 * t3 + 4 * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

// Bicubic up in premultiplied form (so that edges do not go dark), clamped at the borders.
DecodedImage UpscaleTo(const DecodedImage& src, int width, int height) {
    DecodedImage out;
    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * height * 4);
    std::vector<float> pre(size_t(src.width) * src.height * 4);
    for (size_t i = 0; i < size_t(src.width) * src.height; ++i) {
        // Only the colour is multiplied by alpha as 0..1; alpha itself stays 0..255, which the
        // division after filtering relies on.
        const float a = src.rgba[i * 4 + 3] / 255.0f;
        for (int k = 0; k < 3; ++k) {
            pre[i * 4 + k] = src.rgba[i * 4 + k] * a;
        }
        pre[i * 4 + 3] = src.rgba[i * 4 + 3];
    }
    const float sx = float(src.width) / width, sy = float(src.height) / height;
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres to pixel centres. Going from 2 rows to 4, row 0 lands at 0.5 * 0.5 -
        // 0.5 = -0.25; floor gives -1 and a fraction of 0.75, where a plain cast would give 0 and
        // a negative fraction. The taps -2, -1, 0, 1 are then clamped to rows 0, 0, 0, 1.
        const float fy = (y + 0.5f) * sy - 0.5f;
        const int iy = static_cast<int>(std::floor(fy));
        float wy[4];
        CubicWeights(fy - iy, wy);
        for (int x = 0; x < width; ++x) {
            const float fx = (x + 0.5f) * sx - 0.5f;
            const int ix = static_cast<int>(std::floor(fx));
            float wx[4];
            CubicWeights(fx - ix, wx);
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 4; ++j) {
                const int yy = std::clamp(iy - 1 + j, 0, src.height - 1);
                for (int i = 0; i < 4; ++i) {
                    const int xx = std::clamp(ix - 1 + i, 0, src.width - 1);
                    const float w = wx[i] * wy[j];
                    const float* p = &pre[(size_t(yy) * src.width + xx) * 4];
                    for (int k = 0; k < 4; ++k) {
                        acc[k] += p[k] * w;
                    }
                }
            }
            uint8_t* q = &out.rgba[(size_t(y) * width + x) * 4];
            const float a = std::clamp(acc[3], 0.0f, 255.0f);
            // Undoes the premultiplying: colour 200 at alpha 51 was stored as 40, and 40 * 255 /
            // 51 is 200 again. Fully transparent results get black instead of a division by zero.
            const float inv = a > 0 ? 255.0f / a : 0;
            for (int k = 0; k < 3; ++k) {
                q[k] = static_cast<uint8_t>(std::clamp(acc[k] * inv, 0.0f, 255.0f) + 0.5f);
            }
            q[3] = static_cast<uint8_t>(a + 0.5f);
        }
    }
    return out;
}

// Box filter down (or bicubic up) to the wanted height, keeping the aspect.
DecodedImage ScaleToHeight(const DecodedImage& src, int height) {
    if (height == src.height) {
        return src;
    }
    if (height > src.height) {
        // The width is rounded and kept at 1 or more, so a very narrow image does not vanish.
        const int width =
            std::max(1, static_cast<int>(std::lround(double(src.width) * height / src.height)));
        return UpscaleTo(src, width, height);
    }
    DecodedImage out;
    out.height = height;
    out.width = std::max(1, static_cast<int>(std::lround(double(src.width) * height / src.height)));
    out.rgba.resize(size_t(out.width) * out.height * 4);
    const float sx = float(src.width) / out.width, sy = float(src.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Average the source footprint in premultiplied form, so edges do not go dark.
            const int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
            // Neighbouring footprints meet without overlap: from 5 rows to 2, row 0 averages
            // source rows 0 and 1, and row 1 averages rows 2 to 4.
            const int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            // The upper limits guard against float rounding carrying a footprint past the last row
            // or column.
            for (int yy = y0; yy < std::min(y1, src.height); ++yy) {
                for (int xx = x0; xx < std::min(x1, src.width); ++xx) {
                    const uint8_t* p = &src.rgba[(size_t(yy) * src.width + xx) * 4];
                    const float a = p[3] / 255.0f;
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += p[3];
                    ++n;
                }
            }
            uint8_t* q = &out.rgba[(size_t(y) * out.width + x) * 4];
            const float a = n ? acc[3] / n : 0;
            // An opaque red pixel averaged with a transparent one gives red 127.5 and alpha 127.5;
            // the factor 2 restores red to 255, leaving a half-transparent pure red.
            const float inv = a > 0 ? 255.0f / a : 0;
            for (int k = 0; k < 3; ++k) {
                q[k] = static_cast<uint8_t>(std::min(255.0f, acc[k] / std::max(1, n) * inv + 0.5f));
            }
            q[3] = static_cast<uint8_t>(a + 0.5f);
        }
    }
    return out;
}

}  // namespace

Rect Sprite::localBounds() const {
    const Vec2 s = size();
    // The pivot becomes the local origin: 400x120 pixels at 100 per unit with pivot 0.5,0 gives a
    // box from x = -2, y = 0, 4 wide and 1.2 high.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, PixelRect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vec2 pivot,
                                       float pixelsPerUnit) {
    // Uses the art size, not the stored size, and reads it before the texture is moved away below.
    // The texture must not be null.
    const PixelRect r{0, 0, texture->artWidth(), texture->artHeight()};
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

// Passing here does not guarantee that LoadAsset succeeds: whether an emoji has a glyph, a backend
// is installed or the file decodes shows only on loading.
void Sprite::CheckRef(const std::string& ref) {
    if (ref.rfind("shape:", 0) == 0) {
        std::string rest;
        try {
            ParseShape(ref.substr(6), &rest);
            // ParseShape has taken the shape's own keys, so only ppu and pivot are valid in what
            // is left.
            ParseOptions(rest, ref, false);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("sprite '" + ref + "': " + e.what());
        }
        return;
    }
    const size_t q = ref.find('?');
    const std::string query = q == std::string::npos ? "" : ref.substr(q + 1);
    if (ref.rfind("emoji:", 0) == 0) {
        ParseOptions(query, ref, true);
        return;
    }
    ParseOptions(query, ref, false);
    const std::string path = AssetCache::PathOf(ref.substr(0, q));
    if (!FileExists(path)) {
        throw std::runtime_error("image file not found: " + path);
    }
}

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& ref, AssetUse use) {
    DecodedImage image;
    SpriteOptions opt;
    std::shared_ptr<Texture2D> tex;
    if (ref.rfind("shape:", 0) == 0) {
        std::string rest;
        try {
            const ShapeParams shape = ParseShape(ref.substr(6), &rest);
            opt = ParseOptions(rest, ref, false);
            // A caller that wants pixels gets a texture of its own, so painting on it cannot alter
            // other sprites of the same shape.
            tex = use == AssetUse::Pixels ? MakeShapeTexture(shape)
                                          : SharedShapeTexture(shape, opt.ppu);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("sprite '" + ref + "': " + e.what());
        }
    } else if (ref.rfind("emoji:", 0) == 0) {
        const size_t q = ref.find('?');
        const std::string glyph = ref.substr(6, q == std::string::npos ? q : q - 6);
        opt = ParseOptions(q == std::string::npos ? "" : ref.substr(q + 1), ref, true);
        auto text = TextRasterizer::Get();
        if (!text) {
            throw std::runtime_error("sprite '" + ref +
                                     "': no text rasteriser installed (emoji need SDL_ttf)");
        }
        image = text->RenderEmoji(glyph);
        if (opt.size > 0) {
            image = ScaleToHeight(image, opt.size);
        }
        // Drawn `scale` times its size: made at that size, at as many more pixels per unit, so
        // that it keeps its world size and is not magnified into a blur.
        if (opt.scale != 1) {
            // Applied after size, so the two combine: size=96&scale=2.5 gives 240 pixels at 250
            // per unit, still 0.96 units high.
            image = ScaleToHeight(
                image, std::max(1, static_cast<int>(std::lround(image.height * opt.scale))));
            opt.ppu *= opt.scale;
        }
        // Only drawn: stored at the size the window shows it, like shapes.
        if (const float scale = OutputScaleFor(opt.ppu); use != AssetUse::Pixels && scale < 1) {
            const int w = image.width, h = image.height;
            image = ScaleToHeight(image, std::max(1, static_cast<int>(std::lround(h * scale))));
            tex = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
            // The sprite's rectangle and pixels per unit keep referring to the unshrunk size:
            // 240-pixel art stored at 120 still measures 240. Set before Create reads it.
            tex->SetArtSize(w, h);
            tex->keepPixels = false;
            TextureUploads::Add(tex);
        }
    } else {
        const size_t q = ref.find('?');
        const std::string file = ref.substr(0, q);
        opt = ParseOptions(q == std::string::npos ? "" : ref.substr(q + 1), ref, false);
        const std::string path = AssetCache::PathOf(file);
        if (!FileExists(path)) {
            throw std::runtime_error("image file not found: " + path);
        }
        auto decoder = ImageDecoder::Get();
        if (!decoder) {
            throw std::runtime_error("cannot decode " + path +
                                     ": no image decoder installed (needs SDL_image)");
        }
        image = decoder->Decode(path);
    }
    // Still empty for files and for emoji not shrunk above. Where a texture was already made, its
    // pixels have been moved out of image, so it must not be built again.
    if (!tex) {
        tex = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
        tex->keepPixels = use == AssetUse::Pixels;
        TextureUploads::Add(tex);
    }
    auto sprite = Create(std::move(tex), opt.pivot, opt.ppu);
    // SetSprite on the renderer and mask copies this name into the path of their sprite field, so
    // it has to be the full reference, options included.
    sprite->name = ref;
    return sprite;
}

}  // namespace platform
