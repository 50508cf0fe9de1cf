#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace platform::net {

// Engine.IO v4 packet types, the first character of a text frame.
enum class EngineType { Open = 0, Close, Ping, Pong, Message, Upgrade, Noop, Base64Binary };

// Socket.IO v5 packet types, the first character of a message's payload.
enum class SocketType { Connect = 0, Disconnect, Event, Ack, ConnectError, BinaryEvent, BinaryAck };

struct SocketPacket {
    SocketType type = SocketType::Event;
    std::string nsp = "/";
    int attachments = 0;  // binary packets only
    std::optional<uint64_t> ackId;
    Json data;  // null when the packet carries none
};

// One WebSocket text frame: an Engine.IO packet, and for messages the Socket.IO packet inside.
struct Packet {
    EngineType engine = EngineType::Message;
    std::string text;     // the raw payload of packets other than messages
    SocketPacket socket;  // messages only
};

struct DecodeResult {
    std::optional<Packet> packet;
    std::string error;  // why the frame was rejected, when packet is empty
};

// The server's handshake ("0{...}").
struct OpenInfo {
    std::string sid;
    int pingInterval = 25000;
    int pingTimeout = 20000;
    uint64_t maxPayload = 1000000;
};

// Deeper JSON is rejected before parsing so that nothing downstream recurses without bound.
constexpr int kMaxJsonDepth = 64;
// More attachments than this is not a packet any server sends.
constexpr int kMaxAttachments = 1000;

// Both are pure: no state, no I/O, never throw.
DecodeResult DecodePacket(std::string_view frame);
std::string EncodePacket(const Packet& packet);

std::optional<OpenInfo> ParseOpen(std::string_view json);

// Shorthands for what the client sends.
// With ackId, the server answers with an ack packet of that id.
std::string EncodeEvent(const std::string& event, const Json& args,
                        std::optional<uint64_t> ackId = std::nullopt);
std::string EncodeConnect();
std::string EncodeDisconnect();
std::string EncodePong();

}  // namespace platform::net
