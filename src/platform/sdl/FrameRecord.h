#pragma once
// The frame record: what the picture depends on, word by word, so that a frame that would
// draw the same picture can be skipped.
#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Texture2D.h"

namespace platform::sdl {

inline void PutWord(std::vector<uint64_t>& r, uint64_t w) {
    r.push_back(w);
}
inline void PutFloat(std::vector<uint64_t>& r, float f) {
    r.push_back(FloatBits(f));
}
inline uint64_t Packed(SDL_Color c) {
    return (uint64_t(c.r) << 24) | (uint64_t(c.g) << 16) | (uint64_t(c.b) << 8) | c.a;
}
inline void PutQuad(std::vector<uint64_t>& r, const SDL_Vertex v[4]) {
    for (int i = 0; i < 4; ++i) {
        PutFloat(r, v[i].position.x);
        PutFloat(r, v[i].position.y);
        PutFloat(r, v[i].tex_coord.x);
        PutFloat(r, v[i].tex_coord.y);
        PutWord(r, Packed(v[i].color));
    }
}
inline void PutTexture(std::vector<uint64_t>& r, std::vector<std::shared_ptr<Texture2D>>& held,
                       const std::shared_ptr<Texture2D>& t) {
    PutWord(r, reinterpret_cast<uintptr_t>(t.get()));
    PutWord(r, t->version());
    held.push_back(t);
}

}  // namespace platform::sdl
