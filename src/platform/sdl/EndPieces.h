#pragma once
#include <SDL_render.h>

namespace platform {
class Texture2D;
}

namespace platform::sdl {

// A quad over a texture that holds only its art's two ends and a middle column
// (Texture2D::endColumns; tex_coord.x counts the art's width) as up to three quads over the
// texture itself: the ends as they are, the middle column stretched between them. Corners
// bottom-left, bottom-right, top-right, top-left, as the renderer lays them; any other texture
// gives the quad back. Returns the vertices written.
int SplitAtEnds(const Texture2D& t, const SDL_Vertex v[4], SDL_Vertex out[12]);

}  // namespace platform::sdl
