#pragma once
// Where the world and its sprites land in the window's output, in SDL's pixels (y down).
#include <SDL_render.h>

#include "platform/Math.h"

namespace platform {
class Sprite;
class Transform;
}  // namespace platform

namespace platform::sdl {

// 0..1 to a byte, rounded.
Uint8 Byte(float v);
// A screen point (y up from the bottom) in SDL's output pixels.
SDL_FPoint ToSdl(Vec2 screen);
// A world point in screen pixels, through the main camera (or the letterboxed reference view).
Vec2 WorldToScreenPx(Vec2 world);
// Output pixels per world unit, vertically.
float OutputPixelsPerUnit();
SDL_FRect ToSdlRect(Rect r);
// A sprite's rect drawn by a transform, in output pixels: bottom-left, bottom-right,
// top-right, top-left.
void SpriteQuad(const Sprite& s, const Transform& t, SDL_Color color, bool flipX, bool flipY,
                SDL_Vertex v[4]);
// A sprite stretched over the whole output, corners as SpriteQuad's.
void BackdropQuad(const Sprite& s, int outW, int outH, SDL_Vertex v[4]);
// The output pixels around a quad, one wider for filtering, within the clip.
SDL_Rect BoxOf(const SDL_Vertex v[4], const SDL_Rect& clip);
// Either rect when the other is empty.
SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace platform::sdl
