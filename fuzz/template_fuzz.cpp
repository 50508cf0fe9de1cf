// A scene or template file: every component type of the game with its field codecs, "@id"
// references, nested templates and sprite, shape, emoji and sound references. A bad file is one
// ContentError naming the file; anything else escaping is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Components.h"
#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prototype.h"
#include "platform/sdl/SdlBackends.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::Log::SetEcho(false);
        RegisterAllComponents();
        platform::sdl::InstallSdlBackends(false);
        return true;
    }();
    (void)ready;
    const platform::Json root = platform::Json::parse(data, data + size, nullptr, false);
    if (root.is_discarded()) {
        return 0;
    }
    try {
        auto proto = platform::Prototypes::Parse("templates/fuzz.json", root);
    } catch (const platform::ContentError& e) {
        if (std::string(e.what()).find("templates/fuzz.json") == std::string::npos &&
            std::string(e.what()).find(".json") == std::string::npos) {
            std::abort();
        }
    }
    // Nested templates and decoded art are kept for a while, as a run keeps them; reading
    // the real levels, sprites and fonts each time would take nearly all the time.
    static int runs = 0;
    if (++runs % 512 == 0) {
        platform::Prototypes::Clear();
        platform::AssetCache::Clear();
    }
    platform::Log::ClearCapture();
    return 0;
}
