#include "platform/render/ShapeCache.h"

#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "platform/render/TextureUploads.h"

namespace platform {
namespace {

// Every parameter, floats in hex so that equal keys mean equal bitmaps.
std::string KeyOf(const ShapeParams& s) {
    char buf[512];
    auto c = [](Color v) { return std::array<float, 4>{v.r, v.g, v.b, v.a}; };
    const auto c1 = c(s.color), c2 = c(s.color2), cb = c(s.borderColor);
    std::snprintf(buf, sizeof buf, "%d %d %d %a %a %d %a %a %a %a|%a %a %a %a|%a|%a %a %a %a|%a",
                  static_cast<int>(s.kind), s.width, s.height, s.radius, s.thickness,
                  s.gradient ? 1 : 0, c1[0], c1[1], c1[2], c1[3], c2[0], c2[1], c2[2], c2[3],
                  s.border, cb[0], cb[1], cb[2], cb[3], s.shadow);
    return buf;
}

}  // namespace

namespace {
std::shared_ptr<Texture2D> Rasterize(const ShapeParams& shape, bool keepPixels) {
    DecodedImage image = RasterizeShape(shape);
    auto tex = std::make_shared<Texture2D>(image.width, image.height, std::move(image.rgba));
    tex->keepPixels = keepPixels;
    TextureUploads::Add(tex);
    return tex;
}
}  // namespace

std::shared_ptr<Texture2D> MakeShapeTexture(const ShapeParams& shape) {
    return Rasterize(shape, true);
}

std::shared_ptr<Texture2D> SharedShapeTexture(const ShapeParams& shape) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Texture2D>> shared;
    const std::string key = KeyOf(shape);
    {
        std::lock_guard lock(mutex);
        if (auto it = shared.find(key); it != shared.end()) {
            if (auto alive = it->second.lock()) {
                return alive;
            }
            shared.erase(it);
        }
    }
    auto tex = Rasterize(shape, false);
    std::lock_guard lock(mutex);
    auto& slot = shared[key];
    if (auto other = slot.lock()) {
        return other;
    }
    slot = tex;
    return tex;
}

}  // namespace platform
