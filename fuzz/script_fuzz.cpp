// The --script file: a bad line is an error naming the file and line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto events = ParseScript(text, "fuzz.txt");
        for (size_t i = 1; i < events.size(); ++i) {
            if (events[i].time < events[i - 1].time) {
                std::abort();  // promised in time order
            }
        }
    } catch (const std::invalid_argument& e) {
        if (std::string(e.what()).find("fuzz.txt") == std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
