/*
 * Turns world and screen positions, which have y up, into the vertices and rects that SDL draws
 * with y down. A point goes from the world through WorldToScreenPx to screen pixels, then through
 * ToSdl, which flips y against Screen::height. SpriteQuad does this for a sprite's four corners,
 * while BackdropQuad fills the output without the camera. BoxOf and UnionOf then give the
 * whole-pixel areas that offscreen drawing is limited to.
 */
#include "platform/sdl/OutputGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

namespace platform::sdl {

Uint8 Byte(float v) {
    // Adding a half before the cast rounds rather than truncates: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp keeps out-of-range colours from wrapping round.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_FPoint ToSdl(Vec2 screen) {
    return {screen.x, static_cast<float>(Screen::height) - screen.y};
}

Vec2 WorldToScreenPx(Vec2 world) {
    return WorldToScreen(world);
}

float OutputPixelsPerUnit() {
    // Taking the difference of two projected points cancels the camera's position and leaves only
    // its scale.
    return std::fabs(WorldToScreenPx({0, 1}).y - WorldToScreenPx({0, 0}).y);
}

// Rect's y is its bottom edge and SDL's is its top: on a 720 high screen, y 100 with height 50
// becomes 720 - 150 = 570.
SDL_FRect ToSdlRect(Rect r) {
    return {r.x, static_cast<float>(Screen::height) - (r.y + r.height), r.width, r.height};
}

void SpriteQuad(const Sprite& s, const Transform& t, SDL_Color color, bool flipX, bool flipY,
                SDL_Vertex v[4]) {
    Vec2 c[4];
    SpriteWorldCorners(s, t, c);
    // The art's size, not the texture's: SplitAtEnds later maps these coordinates onto textures
    // that hold less than the whole art.
    const float tw = float(s.texture->artWidth()), th = float(s.texture->artHeight());
    float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
    // The sprite's rect counts from the art's bottom, texture coordinates from its top: in art 100
    // high, y 10 with height 30 gives vb 0.9 and vt 0.6.
    float vb = (th - s.rect.y) / th, vt = (th - s.rect.y - s.rect.height) / th;
    // A flip swaps texture coordinates only, so the corners keep their order and position.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(vb, vt);
    }
    const float uv[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = ToSdl(WorldToScreenPx(c[i]));
        v[i].color = color;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
}

void BackdropQuad(const Sprite& s, int outW, int outH, SDL_Vertex v[4]) {
    const float tw = float(s.texture->artWidth()), th = float(s.texture->artHeight());
    const float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.width) / tw;
    const float vb = (th - s.rect.y) / th, vt = (th - s.rect.y - s.rect.height) / th;
    const float w = float(outW), h = float(outH);
    // These positions are already in SDL's pixels, so the bottom edge is at h and the top at 0.
    const float corners[4][4] = {{0, h, u0, vb}, {w, h, u1, vb}, {w, 0, u1, vt}, {0, 0, u0, vt}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[i][0], corners[i][1]};
        v[i].color = {255, 255, 255, 255};
        v[i].tex_coord = {corners[i][2], corners[i][3]};
    }
}

SDL_Rect BoxOf(const SDL_Vertex v[4], const SDL_Rect& clip) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // An edge pair of 10.2 and 20.5 becomes 9 and 22, if the clip allows it.
    const float l = std::max(float(clip.x), std::floor(x0) - 1);
    const float t = std::max(float(clip.y), std::floor(y0) - 1);
    const float r = std::min(float(clip.x + clip.w), std::ceil(x1) + 1);
    const float b = std::min(float(clip.y + clip.h), std::ceil(y1) + 1);
    // A quad wholly outside the clip ends up with its right edge left of its left one, or likewise
    // vertically; it gives an empty rect instead of a negative size.
    if (!(r > l && b > t)) {
        return {0, 0, 0, 0};
    }
    return {int(l), int(t), int(r - l), int(b - t)};
}

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b) {
    // Lets a loop start from {0, 0, 0, 0} without pulling the output's corner into the result.
    if (SDL_RectEmpty(&a)) {
        return b;
    }
    if (SDL_RectEmpty(&b)) {
        return a;
    }
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace platform::sdl
