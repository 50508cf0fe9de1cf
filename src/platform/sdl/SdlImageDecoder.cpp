/*
 * Reads image files into tightly packed RGBA bytes and writes such bytes back as PNG, with
 * SDL_image doing the file formats. Failures in either direction throw std::runtime_error with the
 * path in the message.
 */
#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace platform::sdl {

DecodedImage SdlImageDecoder::Decode(const std::string& path) {
    CheckImageSize(path);
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        throw std::runtime_error("cannot decode image " + path + ": " + IMG_GetError());
    }
    // Files come in many pixel layouts, so all are converted to one. ABGR8888 names the order
    // within a 32-bit word; on a little-endian machine the bytes in memory are R, G, B, A.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    // The conversion made its own copy, so the original goes before the check and does not leak
    // when it fails.
    SDL_FreeSurface(raw);
    if (!s) {
        throw std::runtime_error("cannot convert image " + path + ": " + SDL_GetError());
    }
    DecodedImage img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(size_t(s->w) * s->h * 4);
    // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while img.rgba
    // has no gaps.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&img.rgba[size_t(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return img;
}

void SdlImageDecoder::SavePng(const std::string& path, const DecodedImage& image) {
    // The surface borrows the image's pixels without copying them, so the image must outlive it
    // and freeing it leaves them alone. The const_cast is only for SDL's signature; saving just
    // reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
    }
}

}  // namespace platform::sdl
