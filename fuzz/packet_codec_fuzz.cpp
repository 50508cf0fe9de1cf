// Any frame a server can send goes through the decoder; it must never crash, hang or throw,
// and whatever it accepts must encode and decode back to the same packet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/PacketCodec.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(data), size);
    DecodeResult r = DecodePacket(frame);
    if (!r.packet) {
        if (r.error.empty()) {
            std::abort();
        }
        return 0;
    }
    ParseOpen(r.packet->text);
    std::string again = EncodePacket(*r.packet);
    DecodeResult back = DecodePacket(again);
    if (!back.packet || back.packet->engine != r.packet->engine) {
        std::abort();
    }
    if (r.packet->engine == EngineType::Message) {
        const SocketPacket& a = r.packet->socket;
        const SocketPacket& b = back.packet->socket;
        // Floats may print differently but parse back equal; NaN cannot come from JSON text.
        if (a.type != b.type || a.nsp != b.nsp || a.ackId != b.ackId ||
            a.attachments != b.attachments || a.data != b.data) {
            std::abort();
        }
    }
    return 0;
}
