/*
 * Checks how a server address is split into TLS flag, host, port and path, which bad addresses are
 * turned down, and how the parsed result and a query list become the request target of the
 * handshake.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(Url, ParsesTheSchemesWeSpeak) {
    struct Case {
        const char* url;
        bool tls;
        const char* host;
        const char* port;
        const char* path;
    };
    // Between them the rows show the defaults: a missing port becomes 443 for the TLS schemes, and
    // a missing path or a bare "/" becomes /socket.io/. The scheme is matched in either case, and
    // an IPv6 host loses its brackets.
    const Case cases[] = {
        {"ws://127.0.0.1:3000/socket.io/", false, "127.0.0.1", "3000", "/socket.io/"},
        {"http://localhost:3000/socket.io/", false, "localhost", "3000", "/socket.io/"},
        {"HTTPS://telemetry.example.com/socket.io/", true, "telemetry.example.com", "443",
         "/socket.io/"},
        {"wss://h.example", true, "h.example", "443", "/socket.io/"},
        {"ws://h:81/", false, "h", "81", "/socket.io/"},
        {"ws://h:81/socket.io", false, "h", "81", "/socket.io/"},  // trailing slash added
        {"ws://[::1]:3000/io/", false, "::1", "3000", "/io/"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto e = ParseUrl(c.url, error);
        ASSERT_TRUE(e) << c.url << ": " << error;
        EXPECT_EQ(e->tls, c.tls) << c.url;
        EXPECT_EQ(e->host, c.host) << c.url;
        EXPECT_EQ(e->port, c.port) << c.url;
        EXPECT_EQ(e->path, c.path) << c.url;
    }
}

TEST(Url, RejectsBadAddressesWithAReason) {
    // Ports must be numbers from 1 to 65535. The last address holds a line break, which inside a
    // request line would start a header of its own.
    for (const char* url :
         {"", "localhost:3000", "ftp://h/", "ws://", "ws://:80/", "ws://h:0/", "ws://h:99999/",
          "ws://h:8a/", "ws://user@h/", "ws://[::1/", "ws://h/a b", "ws://h/\r\nX: y"}) {
        std::string error;
        EXPECT_FALSE(ParseUrl(url, error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

TEST(Url, BuildsTheHandshakeTargetWithTheLiveQuery) {
    std::string error;
    auto e = ParseUrl("ws://h:1/socket.io/?build=7", error);
    ASSERT_TRUE(e);
    // The URL's own query comes first, then these pairs in order without "sid", then the fixed
    // parameters. Escapes work on UTF-8 bytes, so "é" becomes %C3%A9.
    QueryList query = {{"session", "ab+c/d=&e f"}, {"sid", "forged"}, {"é", "ü"}};
    EXPECT_EQ(HandshakeTarget(*e, query),
              "/socket.io/?build=7&session=ab%2Bc%2Fd%3D%26e%20f&%C3%A9=%C3%BC&"
              "EIO=4&transport=websocket&b64=1");
    EXPECT_EQ(EncodeUriComponent("A-z_0.9!~*'()"), "A-z_0.9!~*'()");
}

}  // namespace
}  // namespace platform::net
