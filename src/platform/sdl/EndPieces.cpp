#include "platform/sdl/EndPieces.h"

#include <algorithm>
#include <utility>

#include "platform/render/Texture2D.h"

namespace platform::sdl {

int SplitAtEnds(const Texture2D& t, const SDL_Vertex v[4], SDL_Vertex out[12]) {
    const int ends = t.endColumns();
    if (ends == 0) {
        std::copy(v, v + 4, out);
        return 4;
    }
    const float texels = float(t.width());
    const float perArt = float(t.height()) / float(t.artHeight()) * float(t.artWidth());
    const float a = float(ends) / perArt;  // where the left end stops, in art widths
    const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x;
    // The art's u at t along the quad, and the texture's u for it in a piece.
    const auto artU = [&](float at) { return u0 + (u1 - u0) * at; };
    // The right end counts from the texture's right edge, so that the art's edges land on 0
    // and 1 exactly: SDL refuses a whole draw for a coordinate a rounding past them.
    const auto texU = [&](float u, int piece) {
        return piece == 0   ? u * perArt / texels
               : piece == 1 ? (float(ends) + 0.5f) / texels
                            : 1 - (1 - u) * perArt / texels;
    };
    float cuts[4] = {0, 0, 0, 1};
    int n = 1;
    for (float u : {a, 1 - a}) {
        const float at = u1 != u0 ? (u - u0) / (u1 - u0) : -1;
        if (at > 0 && at < 1) {
            cuts[n++] = at;
        }
    }
    cuts[n] = 1;
    if (n == 3 && cuts[1] > cuts[2]) {
        std::swap(cuts[1], cuts[2]);  // a flipped quad meets the right end first
    }
    const auto lerp = [](const SDL_Vertex& p, const SDL_Vertex& q, float at) {
        SDL_Vertex r = p;
        r.position.x = p.position.x + (q.position.x - p.position.x) * at;
        r.position.y = p.position.y + (q.position.y - p.position.y) * at;
        return r;
    };
    for (int i = 0; i < n; ++i) {
        const float from = cuts[i], to = cuts[i + 1];
        const float mid = artU((from + to) / 2);
        const int piece = mid < a ? 0 : mid > 1 - a ? 2 : 1;
        SDL_Vertex* q = out + 4 * i;
        // Bottom-left, bottom-right, top-right, top-left, as SpriteQuad lays them.
        q[0] = from == 0 ? v[0] : lerp(v[0], v[1], from);
        q[1] = to == 1 ? v[1] : lerp(v[0], v[1], to);
        q[2] = to == 1 ? v[2] : lerp(v[3], v[2], to);
        q[3] = from == 0 ? v[3] : lerp(v[3], v[2], from);
        q[0].tex_coord.x = q[3].tex_coord.x = texU(artU(from), piece);
        q[1].tex_coord.x = q[2].tex_coord.x = texU(artU(to), piece);
    }
    return 4 * n;
}

}  // namespace platform::sdl
