/*
 * Turns a textual shape description into parameters and draws them on the CPU as RGBA pixels.
 * ParseShape picks the kind, then applies the options in order and checks the size. RasterizeShape
 * builds a ShapeField, which gives the signed distance to the outline (negative inside) and shades
 * a pixel from it. For each row it works on the right half only, finds the flat stretches by
 * bisection, shades just the rim pixel by pixel, and mirrors the result to the left. That shortcut
 * depends on the field being symmetric and changing direction at most once along a half row.
 */
#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/RefOptions.h"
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
    // A radius larger than the shorter half side would turn the box inside out.
    r = std::min({r, hx, hy});
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // With half extents (10, 5) and r = 2, the point (10, 0) has qx = 2 and gives 2 + 0 - 2 = 0,
    // on the edge. The centre gives 0 - 3 - 2 = -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float ToFloat(const std::string& key, const std::string& v) {
    try {
        size_t used = 0;
        float f = std::stof(v, &used);
        // stof stops quietly at the first character it cannot use, so "12px" is caught by the
        // count. It also accepts "inf" and "nan", which the second test rejects.
        if (used != v.size() || !std::isfinite(f)) {
            throw std::invalid_argument(v);
        }
        return f;
    } catch (const std::exception&) {
        // A runtime_error passes through ParseShape's invalid_argument handler, so the key is not
        // added to the message twice.
        throw std::runtime_error("shape key '" + key + "' expects a number, got '" + v + "'");
    }
}

}  // namespace

Color ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw std::invalid_argument("expected a colour #rrggbb or #rrggbbaa, got '" + text + "'");
    }
    // Alpha stays 1 for the short form: "#ff8000" gives (1, 0.502, 0, 1).
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const std::string pair = text.substr(i, 2);
        // Both digits are checked first because stoi alone would accept a sign, a leading space or
        // a single valid digit.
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
    // Options no key matches, joined again with '&'. They go to the caller through rest, or raise
    // an error when rest is null.
    std::string unused;
    for (const RefOption& option :
         SplitRefOptions(q == std::string::npos ? "" : text.substr(q + 1))) {
        if (!option.hasValue) {
            throw std::runtime_error("shape key '" + option.text + "' has no value");
        }
        const std::string& key = option.key;
        const std::string& value = option.value;
        try {
            if (key == "w") {
                s.width = static_cast<int>(ToFloat(key, value));
            } else if (key == "h") {
                s.height = static_cast<int>(ToFloat(key, value));
            } else if (key == "d") {
                // Later options win, so "d=40&w=60" is 60 wide and 40 high. Fractions are cut off:
                // 40.9 gives 40.
                s.width = s.height = static_cast<int>(ToFloat(key, value));
            } else if (key == "r") {
                s.radius = ToFloat(key, value);
            } else if (key == "t") {
                s.thickness = ToFloat(key, value);
            } else if (key == "color") {
                s.color = ParseHexColor(value);
                // Once color2 has been given, a later color must not overwrite it, so the two keys
                // work in either order.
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
                unused += (unused.empty() ? "" : "&") + option.text;
            }
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error("shape key '" + key + "': " + e.what());
        }
    }
    // Covers a shape without any color key: both ends of the blend are made equal, so rows do not
    // vary.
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

namespace {

// The shape's distance field and its per-pixel colour. A row of the bitmap is constant where
// the pixel is fully inside (interior) or fully outside (exterior), so only the pixels in
// between run this; the rest are filled in spans.
struct ShapeField {
    // Held by reference, so the parameters must outlive the field.
    const ShapeParams& s;
    float w, h, hx, hy, radius, sh;

    explicit ShapeField(const ShapeParams& shape) : s(shape) {
        // The shadow takes at most a quarter of the height: height 40 with shadow 20 leaves sh =
        // 10 and a shape 30 high.
        sh = std::min(s.shadow, s.height / 4.0f);
        // The shape sits in the bitmap above its shadow.
        w = static_cast<float>(s.width);
        h = s.height - sh;
        // Half a pixel is held back so that the soft edge fits in the bitmap. At width 40 the last
        // column's centre lies at 19.5, right on the edge, and gets half cover.
        hx = w / 2 - 0.5f;
        hy = h / 2 - 0.5f;
        radius = s.radius;
        if (s.kind == ShapeParams::Kind::Circle || s.kind == ShapeParams::Kind::Bar) {
            radius = std::min(hx, hy);
        }
    }
    bool ring() const { return s.kind == ShapeParams::Kind::Ring; }
    // Radius of the ring's centre line, placed so that the outer edge touches the box: diameter 40
    // and thickness 6 without a shadow give 16.5, a band from 13.5 to 19.5.
    float RingMid() const { return std::min(hx, hy) - s.thickness / 2; }
    float Distance(float px, float py) const {
        if (ring()) {
            return std::fabs(std::sqrt(px * px + py * py) - RingMid()) - s.thickness / 2;
        }
        return RoundBox(px, py, hx, hy, radius);
    }
    float Px(int x) const { return x + 0.5f - w / 2; }
    // Fill colour after the border blend, for a distance.
    Color Paint(Color fill, float d) const {
        // The border lies inside the outline. Deeper than s.border the fill shows, nearer the edge
        // the border colour, with a one pixel blend between them.
        return s.border > 0 ? Lerp(s.borderColor, fill, Clamp01(0.5f - (d + s.border))) : fill;
    }
    uint32_t Shade(Color fill, float px, float py) const {
        const float d = Distance(px, py);
        const float cover = Clamp01(0.5f - d);
        const Color c = Paint(fill, d);
        float a = c.a * cover;
        float r = c.r, g = c.g, b = c.b;
        if (sh > 0) {
            // Soft shadow: the same shape moved down, blurred over sh pixels.
            const float ds = Distance(px, py - sh);
            const float sa = 0.22f * Clamp01(0.5f - ds / sh);
            // The shape is composited over the shadow. Dividing by the combined alpha below turns
            // the colours back to straight alpha, and a fully transparent result skips that
            // division.
            const float outA = a + sa * (1 - a);
            if (outA > 0) {
                r = (r * a + 0.25f * sa * (1 - a)) / outA;
                g = (g * a + 0.2f * sa * (1 - a)) / outA;
                b = (b * a + 0.3f * sa * (1 - a)) / outA;
            }
            a = outA;
        }
        const uint8_t px8[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
        uint32_t v;
        // Copying bytes keeps the order r, g, b, a in memory whatever the machine's endianness.
        std::memcpy(&v, px8, 4);
        return v;
    }
};

// Half-open range of columns. An intersection of disjoint spans may have its end before its begin,
// which counts as empty.
struct Span {
    int begin = 0, end = 0;
    bool empty() const { return end <= begin; }
    Span operator&(Span o) const { return {std::max(begin, o.begin), std::min(end, o.end)}; }
};

// Where a predicate holds in [a, b), given that it changes at most once there.
template <class P>
Span Holds(int a, int b, P pred) {
    if (a >= b) {
        return {a, a};
    }
    // Equal answers at both ends are taken to hold throughout, which is why a second change would
    // go unnoticed.
    const bool first = pred(a), last = pred(b - 1);
    if (first == last) {
        return first ? Span{a, b} : Span{a, a};
    }
    int lo = a, hi = b - 1;  // pred(lo) == first, pred(hi) != first
    // For [0, 8) and a predicate true below 5, mid goes 3, 5, 4 and the loop ends with lo = 4, hi
    // = 5, giving [0, 5).
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (pred(mid) == first ? lo : hi) = mid;
    }
    return first ? Span{a, hi} : Span{hi, b};
}

// The first x in [a, b) with pred true, for a predicate that turns true once; b if never.
template <class P>
int FirstTrue(int a, int b, P pred) {
    const Span s = Holds(a, b, pred);
    return s.empty() ? b : s.begin;
}

// Rows are bytes; pixels go in through memcpy, which compiles to plain (vector) stores.
void Put(uint8_t* row, int x, uint32_t v) {
    std::memcpy(row + size_t(x) * 4, &v, 4);
}

void FillSpan(uint8_t* row, Span s, uint32_t v) {
    for (int x = s.begin; x < s.end; ++x) {
        Put(row, x, v);
    }
}

}  // namespace

DecodedImage RasterizeShape(const ShapeParams& s) {
    DecodedImage img;
    img.width = s.width;
    img.height = s.height;
    img.rgba.assign(size_t(s.width) * s.height * 4, 0);
    const ShapeField f(s);
    const int width = s.width;
    // Columns from the centre out: the field is mirror-symmetric, so the left half copies.
    const int xc = width / 2;
    for (int y = 0; y < s.height; ++y) {
        uint8_t* out = img.rgba.data() + size_t(y) * width * 4;
        const float py = y + 0.5f - f.h / 2;  // rows from the top
        // The gradient spans the shape's height without the shadow; rows below it clamp to the end
        // colour.
        const float t = Clamp01((y + 0.5f) / f.h);
        const Color fill = Lerp(s.color, s.color2, t);
        const float pys = py - f.sh;
        auto d = [&](int x) { return f.Distance(f.Px(x), py); };
        auto ds = [&](int x) { return f.Distance(f.Px(x), pys); };
        // Along a row the distance changes direction at most once (a ring's middle line).
        int cuts[2] = {width, width};
        if (f.ring()) {
            // Moving outwards, the distance to a ring falls until its middle line and then rises.
            // Cutting the row there leaves stretches where it only goes one way, as Holds
            // requires. The shadow is the ring shifted down, so it has its own cut.
            const float mid = f.RingMid();
            auto outsideMid = [&](float pyy) {
                return [&, pyy](int x) {
                    const float px = f.Px(x);
                    return std::sqrt(px * px + pyy * pyy) - mid >= 0;
                };
            };
            cuts[0] = FirstTrue(xc, width, outsideMid(py));
            cuts[1] = f.sh > 0 ? FirstTrue(xc, width, outsideMid(pys)) : width;
            if (cuts[1] < cuts[0]) {
                std::swap(cuts[0], cuts[1]);
            }
        }
        // Over full alpha the shadow changes nothing, so the inside span need not check it. The
        // huge negative distance asks for the colour past any border.
        const bool opaqueInside = f.Paint(fill, -1e30f).a == 1.0f;
        int a = xc;
        for (int b : {cuts[0], cuts[1], width}) {
            // A cut at or before the current start leaves no stretch to draw.
            if (b <= a) {
                continue;
            }
            // Inside: full cover, past the border, and a shadow that does not change it.
            Span inside = Holds(a, b, [&](int x) { return Clamp01(0.5f - d(x)) == 1; });
            if (s.border > 0) {
                inside = inside &
                         Holds(a, b, [&](int x) { return Clamp01(0.5f - (d(x) + s.border)) == 1; });
            }
            if (f.sh > 0 && !opaqueInside) {
                inside =
                    inside & Holds(a, b, [&](int x) { return Clamp01(0.5f - ds(x) / f.sh) == 1; });
            }
            // Outside: no cover, the border colour throughout, no shadow.
            Span outside = Holds(a, b, [&](int x) { return Clamp01(0.5f - d(x)) == 0; });
            if (s.border > 0) {
                outside = outside & Holds(a, b, [&](int x) {
                              return Clamp01(0.5f - (d(x) + s.border)) == 0;
                          });
            }
            if (f.sh > 0) {
                outside =
                    outside & Holds(a, b, [&](int x) { return Clamp01(0.5f - ds(x) / f.sh) == 0; });
            }
            if (!inside.empty()) {
                // Every pixel of the span shades to the same value, so one call serves for all of
                // them.
                FillSpan(out, inside, f.Shade(fill, f.Px(inside.begin), py));
            }
            if (!outside.empty()) {
                FillSpan(out, outside, f.Shade(fill, f.Px(outside.begin), py));
            }
            // The rest is the anti-aliased rim, pixel by pixel.
            Span flat[2] = {inside, outside};
            // A stretch may run outwards or inwards, so either span can come first; the loop below
            // needs them from left to right.
            if (flat[1].begin < flat[0].begin) {
                std::swap(flat[0], flat[1]);
            }
            int x = a;
            for (const Span& skip : flat) {
                if (skip.empty()) {
                    continue;
                }
                for (; x < skip.begin; ++x) {
                    Put(out, x, f.Shade(fill, f.Px(x), py));
                }
                x = std::max(x, skip.end);
            }
            for (; x < b; ++x) {
                Put(out, x, f.Shade(fill, f.Px(x), py));
            }
            a = b;
        }
        // Runs after the right half is complete. At width 5, columns 2 to 4 were drawn and 0 and 1
        // copy 4 and 3; the middle column of an odd width has no partner.
        for (int x = 0; x < width - 1 - x; ++x) {
            std::memcpy(out + size_t(x) * 4, out + size_t(width - 1 - x) * 4, 4);
        }
    }
    return img;
}

}  // namespace platform
