#pragma once
#include <SDL_render.h>

#include <vector>

namespace platform::sdl {

// SDL's software renderer maps a texture onto a triangle in 32-bit fixed point, which
// overflows once the triangle's area times the texture's size passes about 2^29: a large quad
// then shows its texture shifted and repeated. Cuts each quad (corners bottom-left,
// bottom-right, top-right, top-left, a parallelogram) of `quads` into a grid of smaller ones that
// stay well within it, for a texture of `texW` x `texH`, appending their corners to `out` and
// their triangles to `indices`.
void TileForSoftware(const SDL_Vertex* quads, int count, int texW, int texH,
                     std::vector<SDL_Vertex>& out, std::vector<int>& indices);

}  // namespace platform::sdl
