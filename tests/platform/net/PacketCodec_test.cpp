/*
 * Checks how text frames are turned into packets and back for a two-layer protocol: an engine type
 * comes first and, for messages, a socket packet follows. Decoding returns either a packet or an
 * error text, so the tests look at the packet before reading its fields. Encoding is compared
 * character by character, since key order and number format are part of what is sent. The open
 * packet's body is parsed in a separate step, which falls back to defaults for unusable timing and
 * size values.
 */
#include "platform/net/PacketCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform::net {
namespace {

TEST(PacketCodec, DecodesEnginePackets) {
    struct Case {
        const char* frame;
        EngineType type;
        const char* text;
    };
    // The first character picks the type and the rest is kept as text. Binary data stays in its
    // Base64 form: AQID is not decoded here.
    const Case cases[] = {
        {"2", EngineType::Ping, ""},
        {"3probe", EngineType::Pong, "probe"},
        {"0{\"sid\":\"a\"}", EngineType::Open, "{\"sid\":\"a\"}"},
        {"1", EngineType::Close, ""},
        {"6", EngineType::Noop, ""},
        {"bAQID", EngineType::Base64Binary, "AQID"},
    };
    for (const auto& c : cases) {
        auto r = DecodePacket(c.frame);
        ASSERT_TRUE(r.packet) << c.frame << ": " << r.error;
        EXPECT_EQ(r.packet->engine, c.type) << c.frame;
        EXPECT_EQ(r.packet->text, c.text) << c.frame;
    }
}

TEST(PacketCodec, DecodesSocketPackets) {
    auto connect = DecodePacket("40{\"sid\":\"xyz\"}");
    ASSERT_TRUE(connect.packet);
    EXPECT_EQ(connect.packet->socket.type, SocketType::Connect);
    EXPECT_EQ(connect.packet->socket.data["sid"], "xyz");
    // A frame that names no namespace gets the root one.
    EXPECT_EQ(connect.packet->socket.nsp, "/");

    auto event = DecodePacket("42[\"init_session\",{\"accessToken\":\"t\",\"n\":1.5}]");
    ASSERT_TRUE(event.packet);
    EXPECT_EQ(event.packet->socket.type, SocketType::Event);
    EXPECT_FALSE(event.packet->socket.ackId);
    EXPECT_EQ(event.packet->socket.data[1]["n"], 1.5);

    // The namespace runs up to the comma, the digits after it are the ack id, and the JSON starts
    // at the bracket.
    auto withAck = DecodePacket("42/admin,17[\"q\"]");
    ASSERT_TRUE(withAck.packet);
    EXPECT_EQ(withAck.packet->socket.nsp, "/admin");
    EXPECT_EQ(withAck.packet->socket.ackId, 17u);

    // For binary types the number before the dash counts the attachments. Here 4 is the message, 5
    // the binary event and 1 the count.
    auto binary = DecodePacket("451-[\"bin\",{\"_placeholder\":true,\"num\":0}]");
    ASSERT_TRUE(binary.packet);
    EXPECT_EQ(binary.packet->socket.type, SocketType::BinaryEvent);
    EXPECT_EQ(binary.packet->socket.attachments, 1);

    auto refused = DecodePacket("44{\"message\":\"unauthorized\"}");
    ASSERT_TRUE(refused.packet);
    EXPECT_EQ(refused.packet->socket.type, SocketType::ConnectError);

    auto disconnect = DecodePacket("41");
    ASSERT_TRUE(disconnect.packet);
    EXPECT_EQ(disconnect.packet->socket.type, SocketType::Disconnect);
    // A disconnect carries no payload, so its data is null and not an empty object.
    EXPECT_TRUE(disconnect.packet->socket.data.is_null());
}

TEST(PacketCodec, RejectsMalformedFrames) {
    const char* bad[] = {
        "",                             // empty
        "9",                            // unknown engine type
        "x",                            // not a type at all
        "4",                            // message without a packet
        "47",                           // unknown socket type
        "42",                           // event without payload
        "42not json",                   // bad JSON
        "42[1,2",                       // truncated JSON
        "42[]",                         // event without a name
        "42{}",                         // event payload not an array
        "42[null]",                     // name neither text nor number
        "45-[\"bin\"]",                 // binary without a count
        "451[\"bin\"]",                 // binary count without '-'
        "451001-[\"bin\"]",             // too many attachments
        "40\"str\"",                    // connect payload not an object
        "41{}",                         // disconnect with payload
        "44",                           // refusal without payload
        "43{}",                         // ack payload not an array
        "42999999999999999999[\"x\"]",  // ack id past 2^53
    };
    for (const char* frame : bad) {
        auto r = DecodePacket(frame);
        // A refusal must leave the packet empty and also give a reason; either one alone isn't
        // enough.
        EXPECT_FALSE(r.packet) << "accepted: " << frame;
        EXPECT_FALSE(r.error.empty()) << frame;
    }
}

TEST(PacketCodec, RejectsDeepNestingWithoutRecursing) {
    // With 200000 levels, code that recursed once per level could exhaust the stack, so depth has
    // to be limited before such code sees the text.
    std::string deep = "42[\"x\"," + std::string(200000, '[') + std::string(200000, ']') + "]";
    EXPECT_FALSE(DecodePacket(deep).packet);
    // Brackets inside strings do not count.
    std::string inString = "42[\"" + std::string(1000, '[') + "\"]";
    EXPECT_TRUE(DecodePacket(inString).packet);
    // The event's own array counts as one level, so kMaxJsonDepth - 1 inner arrays reach the limit
    // exactly and must still be accepted.
    std::string nested = "42[\"x\"," + std::string(kMaxJsonDepth - 1, '[') +
                         std::string(kMaxJsonDepth - 1, ']') + "]";
    EXPECT_TRUE(DecodePacket(nested).packet);
}

TEST(PacketCodec, EncodesEventsAsTheServerReadsThem) {
    // Keys must come out in the order they are set here, not sorted. The double 5.0 keeps its
    // decimal part while the integer 4 has none, and neither the umlaut nor the slash is escaped.
    Json obj = Json::object();
    obj["accessToken"] = nullptr;
    obj["sessionTime"] = 5.0;
    obj["platform"] = 4;
    obj["name"] = "läuft/ok";
    EXPECT_EQ(EncodeEvent("init_session", Json::array({obj})),
              "42[\"init_session\",{\"accessToken\":null,\"sessionTime\":5.0,\"platform\":4,"
              "\"name\":\"läuft/ok\"}]");
    // An array's elements become the arguments after the name, so an empty one leaves just the
    // name. A value that isn't an array is sent as a single argument.
    EXPECT_EQ(EncodeEvent("e", Json::array()), "42[\"e\"]");
    EXPECT_EQ(EncodeEvent("e", Json(3)), "42[\"e\",3]");
    // The server closes the connection on NaN, so it never goes out as such.
    EXPECT_EQ(
        EncodeEvent("e", Json::array({std::nan(""), std::numeric_limits<double>::infinity()})),
        "42[\"e\",null,null]");
    // Invalid UTF-8 is replaced, never thrown.
    EXPECT_NO_THROW(EncodeEvent("e", Json::array({std::string("\xff\xfe")})));
    EXPECT_EQ(EncodeConnect(), "40");
    EXPECT_EQ(EncodeDisconnect(), "41");
    EXPECT_EQ(EncodePong(), "3");
}

TEST(PacketCodec, RoundTripsEveryPacketShape) {
    // The engine type isn't set, so the leading 4 comes from the packet's default. The text then
    // reads as 6 for the binary ack, 2 attachments, the namespace up to the comma, and 42 as the
    // ack id, which here is not an event prefix.
    Packet p;
    p.socket.type = SocketType::BinaryAck;
    p.socket.attachments = 2;
    p.socket.nsp = "/chat";
    p.socket.ackId = 42;
    p.socket.data = Json::array({"a", 1});
    std::string text = EncodePacket(p);
    EXPECT_EQ(text, "462-/chat,42[\"a\",1]");
    auto back = DecodePacket(text);
    ASSERT_TRUE(back.packet);
    EXPECT_EQ(back.packet->socket.attachments, 2);
    EXPECT_EQ(back.packet->socket.nsp, "/chat");
    EXPECT_EQ(back.packet->socket.ackId, 42u);
    EXPECT_EQ(back.packet->socket.data, p.socket.data);
    // Encoding the decoded packet again catches a field that decoding lost or changed.
    EXPECT_EQ(EncodePacket(*back.packet), text);
}

TEST(PacketCodec, ParsesTheOpenPacket) {
    auto info = ParseOpen(
        "{\"sid\":\"s1\",\"upgrades\":[],\"pingInterval\":300,\"pingTimeout\":200,"
        "\"maxPayload\":1000}");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sid, "s1");
    EXPECT_EQ(info->pingInterval, 300);
    EXPECT_EQ(info->pingTimeout, 200);
    EXPECT_EQ(info->maxPayload, 1000u);

    // Missing or absurd timers keep the protocol defaults.
    auto defaults = ParseOpen("{\"sid\":\"s\",\"pingInterval\":-5,\"maxPayload\":\"big\"}");
    ASSERT_TRUE(defaults);
    // Each field falls back by itself: the interval was negative, the timeout missing and the
    // payload limit a string, yet the packet is still accepted.
    EXPECT_EQ(defaults->pingInterval, 25000);
    EXPECT_EQ(defaults->pingTimeout, 20000);
    EXPECT_EQ(defaults->maxPayload, 1000000u);

    // The sid is the one field that can't be defaulted. It must be a non-empty string inside a
    // JSON object, so a number, an empty text or cut-off JSON yields no result.
    for (const char* bad : {"", "[]", "{}", "{\"sid\":7}", "{\"sid\":\"\"}", "{\"sid\":"}) {
        EXPECT_FALSE(ParseOpen(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform::net
