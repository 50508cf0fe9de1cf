// The telemetry server address comes from settings and the environment: any text gives an
// endpoint or an error, and a parsed endpoint builds a handshake target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/Url.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto endpoint = ParseUrl(text, error);
    if (!endpoint) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (endpoint->path.empty() || endpoint->path.back() != '/' || endpoint->host.empty() ||
        endpoint->port.empty()) {
        std::abort();
    }
    const std::string encoded = EncodeUriComponent(text);
    QueryList query{{"EIO", "4"}, {std::string(text.substr(0, 8)), std::string(text)}};
    const std::string target = HandshakeTarget(*endpoint, query);
    if (target.empty() || target[0] != '/' || encoded.size() < text.size()) {
        std::abort();
    }
    (void)IsReservedQueryKey(text);
    return 0;
}
