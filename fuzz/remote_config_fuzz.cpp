// The remote-config source (remoteConfig.source, a file in the data directory): any file is
// read into key -> text or rejected with an error naming it, and each value goes through the
// conversions the game applies, the level order included.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayOrder.h"
#include "platform/vendor/RemoteConfigSdk.h"
#include "platform/vendor/StandInRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        "/tmp/quibble-remote-fuzz-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::map<std::string, std::string> values;
    try {
        values = platform::StandInRemoteConfig::ReadSource(path);
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path) == std::string::npos) {
            std::abort();
        }
        return 0;
    }
    for (const auto& [key, text] : values) {
        const platform::ConfigValue value(key, text, platform::ValueSource::RemoteValue);
        try {
            (void)value.LongValue();
        } catch (const platform::ConfigValueError&) {
        }
        try {
            (void)value.BooleanValue();
        } catch (const platform::ConfigValueError&) {
        }
        try {
            (void)value.DoubleValue();
        } catch (const platform::ConfigValueError&) {
        }
        (void)ParseDecimal(text);
        std::vector<int> backup(30);
        for (int i = 0; i < 30; ++i) {
            backup[static_cast<size_t>(i)] = i + 1;
        }
        std::vector<int> levels = backup;
        std::vector<std::string> list;
        std::vector<int32_t> numbers;
        try {
            ApplyPlayOrder(text, levels, backup, list, numbers);
        } catch (const std::invalid_argument&) {
            if (levels != backup) {
                std::abort();  // nothing moves before the text is known to apply
            }
        }
    }
    return 0;
}
