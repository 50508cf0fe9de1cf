#include "platform/sdl/SdlBackends.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>

#include "platform/audio/AudioBackend.h"
#include "platform/render/ImageDecoder.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/ui/TextRasterizer.h"

namespace platform::sdl {

void InstallSdlBackends(bool withSoundDevice) {
    static bool installed = false;
    if (installed) {
        return;
    }
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_Init(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL failed to start: ") + SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
    ImageDecoder::Install(std::make_shared<SdlImageDecoder>());
    TextRasterizer::Install(std::make_shared<SdlTextRasterizer>());
    AudioBackend::Install(std::make_shared<SdlAudio>(withSoundDevice));
    installed = true;
}

}  // namespace platform::sdl
