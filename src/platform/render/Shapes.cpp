#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/Texture2D.h"

namespace platform {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Signed distance to a rounded box centred at the origin with half extents (hx, hy).
float RoundBox(float px, float py, float hx, float hy, float r) {
    r = std::min({r, hx, hy});
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float ToFloat(const std::string& key, const std::string& v) {
    try {
        size_t used = 0;
        float f = std::stof(v, &used);
        if (used != v.size() || !std::isfinite(f)) {
            throw std::invalid_argument(v);
        }
        return f;
    } catch (const std::exception&) {
        throw std::runtime_error("shape key '" + key + "' expects a number, got '" + v + "'");
    }
}

}  // namespace

Color ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw std::invalid_argument("expected a colour #rrggbb or #rrggbbaa, got '" + text + "'");
    }
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const std::string pair = text.substr(i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            throw std::invalid_argument("bad hex digits in colour '" + text + "'");
        }
        c[k] = std::stoi(pair, nullptr, 16) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

ShapeParams ParseShape(const std::string& text, std::string* rest) {
    ShapeParams s;
    const size_t q = text.find('?');
    const std::string kind = text.substr(0, q);
    if (kind == "roundrect") {
        s.kind = ShapeParams::Kind::RoundRect;
    } else if (kind == "circle") {
        s.kind = ShapeParams::Kind::Circle;
    } else if (kind == "ring") {
        s.kind = ShapeParams::Kind::Ring;
    } else if (kind == "bar") {
        s.kind = ShapeParams::Kind::Bar;
    } else if (kind == "gradient") {
        s.kind = ShapeParams::Kind::Gradient;
        s.gradient = true;
    } else {
        throw std::runtime_error("unknown shape '" + kind +
                                 "' (roundrect, circle, ring, bar, gradient)");
    }
    std::string unused;
    std::string query = q == std::string::npos ? "" : text.substr(q + 1);
    size_t pos = 0;
    while (pos < query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) {
            amp = query.size();
        }
        const std::string pair = query.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) {
            continue;
        }
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            throw std::runtime_error("shape key '" + pair + "' has no value");
        }
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        try {
            if (key == "w") {
                s.width = static_cast<int>(ToFloat(key, value));
            } else if (key == "h") {
                s.height = static_cast<int>(ToFloat(key, value));
            } else if (key == "d") {
                s.width = s.height = static_cast<int>(ToFloat(key, value));
            } else if (key == "r") {
                s.radius = ToFloat(key, value);
            } else if (key == "t") {
                s.thickness = ToFloat(key, value);
            } else if (key == "color") {
                s.color = ParseHexColor(value);
                if (!s.gradient) {
                    s.color2 = s.color;
                }
            } else if (key == "color2") {
                s.color2 = ParseHexColor(value);
                s.gradient = true;
            } else if (key == "border") {
                s.border = ToFloat(key, value);
            } else if (key == "borderColor") {
                s.borderColor = ParseHexColor(value);
            } else if (key == "shadow") {
                s.shadow = ToFloat(key, value);
            } else {
                unused += (unused.empty() ? "" : "&") + pair;
            }
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error("shape key '" + key + "': " + e.what());
        }
    }
    if (!s.gradient) {
        s.color2 = s.color;
    }
    if (s.width <= 0 || s.height <= 0 || s.width > 4096 || s.height > 4096) {
        throw std::runtime_error("shape size must be 1..4096 pixels, got " +
                                 std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    if (rest) {
        *rest = unused;
    } else if (!unused.empty()) {
        throw std::runtime_error("unknown shape keys '" + unused + "'");
    }
    return s;
}

DecodedImage RasterizeShape(const ShapeParams& s) {
    DecodedImage img;
    img.width = s.width;
    img.height = s.height;
    img.rgba.assign(size_t(s.width) * s.height * 4, 0);
    const float sh = std::min(s.shadow, s.height / 4.0f);
    // The shape sits in the bitmap above its shadow.
    const float w = s.width, h = s.height - sh;
    const float hx = w / 2 - 0.5f, hy = h / 2 - 0.5f;
    float radius = s.radius;
    if (s.kind == ShapeParams::Kind::Circle || s.kind == ShapeParams::Kind::Bar) {
        radius = std::min(hx, hy);
    }
    auto distance = [&](float px, float py) {
        if (s.kind == ShapeParams::Kind::Ring) {
            const float outer = std::min(hx, hy);
            const float mid = outer - s.thickness / 2;
            return std::fabs(std::sqrt(px * px + py * py) - mid) - s.thickness / 2;
        }
        return RoundBox(px, py, hx, hy, radius);
    };
    for (int y = 0; y < s.height; ++y) {
        const float py = y + 0.5f - h / 2;  // rows from the top
        const float t = Clamp01((y + 0.5f) / h);
        const Color fill = Lerp(s.color, s.color2, t);
        for (int x = 0; x < s.width; ++x) {
            const float px = x + 0.5f - w / 2;
            const float d = distance(px, py);
            const float cover = Clamp01(0.5f - d);
            Color c = fill;
            if (s.border > 0) {
                c = Lerp(s.borderColor, fill, Clamp01(0.5f - (d + s.border)));
            }
            float a = c.a * cover;
            float r = c.r, g = c.g, b = c.b;
            if (sh > 0) {
                // Soft shadow: the same shape moved down, blurred over sh pixels.
                const float ds = distance(px, py - sh);
                const float sa = 0.22f * Clamp01(0.5f - ds / sh);
                const float outA = a + sa * (1 - a);
                if (outA > 0) {
                    r = (r * a + 0.25f * sa * (1 - a)) / outA;
                    g = (g * a + 0.2f * sa * (1 - a)) / outA;
                    b = (b * a + 0.3f * sa * (1 - a)) / outA;
                }
                a = outA;
            }
            uint8_t* p = &img.rgba[(size_t(y) * s.width + x) * 4];
            p[0] = ToByte(r);
            p[1] = ToByte(g);
            p[2] = ToByte(b);
            p[3] = ToByte(a);
        }
    }
    return img;
}

}  // namespace platform
