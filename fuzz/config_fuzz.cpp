// The deployment settings file: any file gives settings or one error naming the file and key,
// through the reader and the start-up checks of the stand-in SDK settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/Config.h"
#include "platform/vendor/VendorSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        "/tmp/quibble-config-fuzz-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        platform::Config::Load(path);
        platform::ValidateVendorSettings();
        (void)platform::Config::GetString("telemetry.serverAddress");
        (void)platform::Config::GetString("telemetry.prefKey");
        (void)platform::Config::Get("telemetry.userProperties");
        (void)platform::Config::GetBool("ads.autoClose");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path) == std::string::npos) {
            std::abort();  // every settings error names the file
        }
    }
    return 0;
}
