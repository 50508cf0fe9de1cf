/*
 * Translates between the text frames of Engine.IO and Socket.IO and the Packet structures.
 * Decoding peels off the Engine.IO type first and, for a message, goes on to the Socket.IO header,
 * the JSON and a check that the payload suits the type. Bad input comes back as a reason in the
 * result, not as an exception. Encoding writes the same layout in reverse, with direct routes for
 * events and the fixed control frames. The functions share no state.
 */
#include "platform/net/PacketCodec.h"

#include <exception>
#include <type_traits>

namespace platform::net {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<Json> ParseJsonText(std::string_view text) {
    // Checked on the raw text, so nesting that is too deep is refused before any tree is built for
    // it.
    if (!JsonDepthWithin(text, kMaxJsonDepth)) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of a throw.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::string Dump(const Json& value) {
    // Invalid UTF-8 is replaced rather than thrown; NaN and infinities come out as null.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

DecodeResult Fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

// A packet without a payload has null data, so a bare Connect passes while a bare Event is
// refused. Code that receives a decoded event can rely on data[0] being there as a string or
// number.
bool ValidPayload(const SocketPacket& p) {
    switch (p.type) {
        case SocketType::Connect:
            return p.data.is_null() || p.data.is_object();
        case SocketType::Disconnect:
            return p.data.is_null();
        case SocketType::ConnectError:
            return p.data.is_object() || p.data.is_string();
        case SocketType::Event:
        case SocketType::BinaryEvent:
            return p.data.is_array() && !p.data.empty() &&
                   (p.data[0].is_string() || p.data[0].is_number());
        case SocketType::Ack:
        case SocketType::BinaryAck:
            return p.data.is_array();
    }
    return false;
}

// The fields have a fixed order: type, attachment count, namespace, ack id, JSON. For example,
// 2/chat,12["hi"] gives type 2, namespace /chat, ack id 12 and the data ["hi"].
DecodeResult DecodeSocket(std::string_view s) {
    if (s.empty() || s[0] < '0' || s[0] > '6') {
        return Fail("unknown Socket.IO packet type");
    }
    SocketPacket p;
    p.type = static_cast<SocketType>(s[0] - '0');
    size_t i = 1;
    if (p.type == SocketType::BinaryEvent || p.type == SocketType::BinaryAck) {
        size_t start = i;
        long n = 0;
        // Reads at most six digits, so n stays within 999999 and cannot overflow; a seventh digit
        // stands where the dash must be and fails the check below.
        while (i < s.size() && IsDigit(s[i]) && i - start < 6) {
            n = n * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start || i >= s.size() || s[i] != '-') {
            return Fail("bad attachment count");
        }
        if (n > kMaxAttachments) {
            return Fail("too many attachments");
        }
        p.attachments = static_cast<int>(n);
        ++i;
    }
    if (i < s.size() && s[i] == '/') {
        size_t comma = s.find(',', i);
        // Without a comma the namespace takes the rest of the frame, leaving no ack id or payload.
        if (comma == std::string_view::npos) {
            p.nsp = std::string(s.substr(i));
            i = s.size();
        } else {
            p.nsp = std::string(s.substr(i, comma - i));
            i = comma + 1;
        }
    }
    // No accepted payload starts with a digit, so digits here can only be an ack id.
    if (i < s.size() && IsDigit(s[i])) {
        uint64_t id = 0;
        size_t start = i;
        while (i < s.size() && IsDigit(s[i])) {
            // Fifteen digits fit easily in 64 bits; the sixteenth is refused before it is added.
            if (i - start >= 15) {
                return Fail("ack id too long");
            }
            id = id * 10 + static_cast<uint64_t>(s[i] - '0');
            ++i;
        }
        p.ackId = id;
    }
    if (i < s.size()) {
        auto json = ParseJsonText(s.substr(i));
        if (!json) {
            return Fail("invalid JSON payload");
        }
        p.data = std::move(*json);
    }
    if (!ValidPayload(p)) {
        return Fail("invalid payload for packet type " + std::to_string(s[0] - '0'));
    }
    Packet out;
    out.engine = EngineType::Message;
    out.socket = std::move(p);
    return {std::move(out), {}};
}

}  // namespace

DecodeResult DecodePacket(std::string_view frame) {
    // Copying text and building the JSON tree can throw, for instance when memory runs out;
    // callers still get an ordinary failure.
    try {
        if (frame.empty()) {
            return Fail("empty frame");
        }
        if (frame[0] == 'b') {
            Packet p;
            p.engine = EngineType::Base64Binary;
            p.text = std::string(frame.substr(1));
            return {std::move(p), {}};
        }
        if (frame[0] < '0' || frame[0] > '6') {
            return Fail("unknown Engine.IO packet type");
        }
        auto type = static_cast<EngineType>(frame[0] - '0');
        if (type == EngineType::Message) {
            return DecodeSocket(frame.substr(1));
        }
        Packet p;
        p.engine = type;
        p.text = std::string(frame.substr(1));
        return {std::move(p), {}};
    } catch (const std::exception& e) {
        return Fail(std::string("undecodable frame: ") + e.what());
    }
}

// Fields that are absent are left out: an event in namespace "/" with ack id 7 and data ["a"]
// becomes 427["a"].
std::string EncodePacket(const Packet& packet) {
    if (packet.engine == EngineType::Base64Binary) {
        return "b" + packet.text;
    }
    std::string out(1, static_cast<char>('0' + static_cast<int>(packet.engine)));
    if (packet.engine != EngineType::Message) {
        return out + packet.text;
    }
    const SocketPacket& p = packet.socket;
    out += static_cast<char>('0' + static_cast<int>(p.type));
    if (p.type == SocketType::BinaryEvent || p.type == SocketType::BinaryAck) {
        out += std::to_string(p.attachments) + "-";
    }
    // The peer takes a missing namespace as "/", so the default one is not written.
    if (!p.nsp.empty() && p.nsp != "/") {
        out += p.nsp + ",";
    }
    if (p.ackId) {
        out += std::to_string(*p.ackId);
    }
    if (!p.data.is_null()) {
        out += Dump(p.data);
    }
    return out;
}

// Only a non-empty sid is required; a missing, non-numeric or out-of-range number leaves that
// field's default.
std::optional<OpenInfo> ParseOpen(std::string_view json) {
    auto parsed = ParseJsonText(json);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const Json& j = *parsed;
    OpenInfo info;
    auto sid = j.find("sid");
    if (sid == j.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    info.sid = sid->get<std::string>();
    // Timers outside a sane range would make the heartbeat meaningless; keep the defaults then.
    auto readInt = [&](const char* key, auto& field, double lo, double hi) {
        auto it = j.find(key);
        if (it != j.end() && it->is_number()) {
            // Compared as a double before the cast, so a huge number is rejected rather than
            // overflowing the field. A pingInterval of 25000 is taken; 0 or 7200000 is not.
            double v = it->get<double>();
            if (v >= lo && v <= hi) {
                field = static_cast<std::remove_reference_t<decltype(field)>>(v);
            }
        }
    };
    readInt("pingInterval", info.pingInterval, 1, 3600000);
    readInt("pingTimeout", info.pingTimeout, 1, 3600000);
    readInt("maxPayload", info.maxPayload, 1, 1e15);
    return info;
}

// An array is spread into separate arguments and anything else is sent as one: "move" with [1,2]
// and ack id 7 gives 427["move",1,2], with null and no id 42["move",null].
std::string EncodeEvent(const std::string& event, const Json& args, std::optional<uint64_t> ackId) {
    // Written piecewise so that the arguments are not copied into a new array.
    std::string out = "42";
    if (ackId) {
        out += std::to_string(*ackId);
    }
    // The name goes through Dump as well, so quotes and control characters in it are escaped.
    out += "[" + Dump(Json(event));
    if (args.is_array()) {
        for (const auto& a : args) {
            out += ',';
            out += Dump(a);
        }
    } else {
        out += ',';
        out += Dump(args);
    }
    out += ']';
    return out;
}

// Engine.IO message type 4, then Socket.IO type 0; with no namespace written, it applies to the
// default one.
std::string EncodeConnect() {
    return "40";
}
std::string EncodeDisconnect() {
    return "41";
}
std::string EncodePong() {
    return "3";
}

}  // namespace platform::net
