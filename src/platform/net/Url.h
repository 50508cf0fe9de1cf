#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

struct Endpoint {
    bool tls = false;
    std::string host;  // without IPv6 brackets; also the TLS server name
    std::string port;
    std::string path;      // always ends with '/'
    std::string rawQuery;  // the URL's own query, already encoded, without '?'
};

// ws://, wss://, http:// and https:// addresses. error names what is wrong.
std::optional<Endpoint> ParseUrl(std::string_view url, std::string& error);

// As JavaScript's encodeURIComponent, so that the server's URLSearchParams gives back the text.
std::string EncodeUriComponent(std::string_view text);

using QueryList = std::vector<std::pair<std::string, std::string>>;

// The WebSocket handshake target: path, the URL's query, the app's query, then the protocol keys.
// Keys the protocol reserves are left out of the app's query.
std::string HandshakeTarget(const Endpoint& endpoint, const QueryList& query);

bool IsReservedQueryKey(std::string_view key);

}  // namespace platform::net
