/*
 * Splits textured quads into n by n grids so that SDL's software renderer is given smaller
 * triangles. The grid size follows from the quad's area and the texture's longer side, and Mix
 * interpolates the tile corners from the quad's own four. Nothing is kept between calls.
 */
#include "platform/sdl/SoftwareTiles.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

// A quarter of where the overflow starts.
constexpr double kMostAreaTimesTexels = double(1 << 27);

SDL_Vertex Mix(const SDL_Vertex q[4], float across, float up) {
    // Bilinear over the corners: exact for a parallelogram, positions and coordinates alike.
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Starting from corner 0 gives its colour to the whole quad; a gradient between corners is not
    // carried over.
    SDL_Vertex r = q[0];
    const auto at = [&](auto field) {
        const float bottom = lerp(field(q[0]), field(q[1]), across);
        const float top = lerp(field(q[3]), field(q[2]), across);
        return lerp(bottom, top, up);
    };
    r.position.x = at([](const SDL_Vertex& v) { return v.position.x; });
    r.position.y = at([](const SDL_Vertex& v) { return v.position.y; });
    r.tex_coord.x = at([](const SDL_Vertex& v) { return v.tex_coord.x; });
    r.tex_coord.y = at([](const SDL_Vertex& v) { return v.tex_coord.y; });
    return r;
}

}  // namespace

void TileForSoftware(const SDL_Vertex* quads, int count, int texW, int texH,
                     std::vector<SDL_Vertex>& out, std::vector<int>& indices) {
    for (int k = 0; k < count; ++k) {
        const SDL_Vertex* q = quads + 4 * k;
        const double ax = q[1].position.x - q[0].position.x, ay = q[1].position.y - q[0].position.y;
        const double bx = q[3].position.x - q[0].position.x, by = q[3].position.y - q[0].position.y;
        const double area = std::fabs(ax * by - ay * bx);
        const double tiles = area * std::max(texW, texH) / kMostAreaTimesTexels;
        // A 1080x1920 quad with a 2048 texel side gives 31.6 tiles, whose root 5.6 rounds up to n
        // = 6: 36 tiles of 180x320. A quad without area still gets one tile, and the cap holds a
        // quad to 4096.
        const int n = std::clamp(int(std::ceil(std::sqrt(tiles))), 1, 64);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const float a0 = float(i) / n, a1 = float(i + 1) / n;
                const float b0 = float(j) / n, b1 = float(j + 1) / n;
                // Indices count from the start of `out`, which may already hold earlier quads.
                const int first = int(out.size());
                out.push_back(Mix(q, a0, b0));
                out.push_back(Mix(q, a1, b0));
                out.push_back(Mix(q, a1, b1));
                out.push_back(Mix(q, a0, b1));
                for (int corner : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(first + corner);
                }
            }
        }
    }
}

}  // namespace platform::sdl
