#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/render/ImageDecoder.h"

namespace platform {

// Art drawn by code, anti-aliased, from a reference text:
//   shape:roundrect?w=400&h=120&r=30&color=#ffcc00
//   shape:circle?d=120&color=#ff8899      (w/h instead of d give a capsule)
//   shape:ring?d=200&t=16&color=#ffffff
//   shape:bar?w=600&h=40&color=#88cc66    (a capsule: r = h/2)
//   shape:gradient?w=1080&h=1920&color=#fff3d6&color2=#ffd6e0   (top colour, bottom colour)
// Any shape also takes color2 (vertical gradient), border (px) with borderColor, and shadow (px,
// a soft drop shadow inside the bitmap). Sizes are pixels of the bitmap.
struct ShapeParams {
    enum class Kind { RoundRect, Circle, Ring, Bar, Gradient } kind = Kind::RoundRect;
    int width = 100;
    int height = 100;
    float radius = 0;
    float thickness = 10;
    Color color{1, 1, 1, 1};
    Color color2{1, 1, 1, 1};
    bool gradient = false;
    float border = 0;
    Color borderColor{1, 1, 1, 1};
    float shadow = 0;
};

// Parses the part after "shape:" ("roundrect?w=4&h=2"); keys it does not know are left in
// `rest` ("ppu=100&pivot=0.5,0") for the sprite. Throws std::runtime_error naming the key.
ShapeParams ParseShape(const std::string& text, std::string* rest = nullptr);
DecodedImage RasterizeShape(const ShapeParams& shape);

// "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument.
Color ParseHexColor(const std::string& text);

}  // namespace platform
