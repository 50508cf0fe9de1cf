/*
 * Starts SDL's event subsystem and installs the SDL versions of the image decoder, text rasteriser
 * and audio backend for the rest of the program to use. With a sound device it also routes
 * vibration requests to a game controller.
 */
#include "platform/sdl/SdlBackends.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/JavaBridge.h"
#include "platform/audio/AudioBackend.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/TextRasterizer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace platform::sdl {

// Only the first successful call has an effect; the arguments of later ones are ignored. The flag
// is set at the very end, so a call that threw can be repeated.
void InstallSdlBackends(bool withSoundDevice, FontFiles fonts) {
    static bool installed = false;
    if (installed) {
        return;
    }
    // SDL would turn SIGTERM and SIGINT into a quit event that a headless host never reads;
    // the game handles them itself (platform/QuitSignals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A host that has already started SDL's events keeps its own setup.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_Init(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL failed to start: ") + SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
    ImageDecoder::Install(std::make_shared<SdlImageDecoder>());
    TextRasterizer::Install(std::make_shared<SdlTextRasterizer>(std::move(fonts)));
    AudioBackend::Install(std::make_shared<SdlAudio>(withSoundDevice));
    if (withSoundDevice) {
        // The desktop vibrator shakes the first game controller, when one is plugged in.
        JavaBridge::SetRumble([](int64_t ms) {
            static SDL_GameController* pad = nullptr;
            // The search runs again on each request until a controller is found, so one plugged in
            // later still works. The opened one is then kept.
            if (!pad) {
                if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
                    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                    return;
                }
                for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) {
                    if (SDL_IsGameController(i)) {
                        pad = SDL_GameControllerOpen(i);
                    }
                }
            }
            if (pad) {
                // The clamp comes before the narrowing cast: -1 would otherwise become a rumble of
                // about 49 days.
                const Uint32 length = static_cast<Uint32>(std::clamp<int64_t>(ms, 0, 10000));
                SDL_GameControllerRumble(pad, 0x6000, 0xA000, length);
            }
        });
    }
    installed = true;
}

}  // namespace platform::sdl
