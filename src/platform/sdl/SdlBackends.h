#pragma once
#include "platform/sdl/SdlTextRasterizer.h"

namespace platform::sdl {

// Installs the SDL_image decoder, the SDL_ttf text rasteriser and the SDL_mixer audio backend.
// Safe to call again. withSoundDevice false uses SDL's dummy audio driver (headless runs).
// Throws std::runtime_error naming a missing font file and the package that provides it.
// fonts: where the rasteriser finds its faces (Debian's files on disk when left empty).
void InstallSdlBackends(bool withSoundDevice, FontFiles fonts = {});

}  // namespace platform::sdl
