/*
 * Turns a socket address into an Endpoint and builds the request target for the WebSocket upgrade
 * from it. ParseUrl cuts the text from left to right into scheme, authority and tail, and fills
 * the error text and returns nullopt at the first part it rejects. HandshakeTarget then joins the
 * parsed path, the URL's own query, the app's query and the protocol keys. Only the app's keys and
 * values are encoded here. The functions keep no state between calls.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7f have where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

std::optional<Endpoint> ParseUrl(std::string_view url, std::string& error) {
    Endpoint e;
    // Spaces and control characters would end up in the request line.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            error = "socket address contains a space or control character";
            return std::nullopt;
        }
    }
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "socket address has no scheme: " + std::string(url);
        return std::nullopt;
    }
    std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme == "ws" || scheme == "http") {
        e.tls = false;
    } else if (scheme == "wss" || scheme == "https") {
        e.tls = true;
    } else {
        error = "socket address has an unsupported scheme: " + scheme;
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    size_t authEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authEnd);
    // Without a path, query or fragment authEnd is npos, and substr(npos) would throw, hence the
    // separate empty case.
    std::string_view tail = authEnd == std::string_view::npos ? "" : rest.substr(authEnd);
    if (authority.find('@') != std::string_view::npos) {
        error = "socket address must not carry user information";
        return std::nullopt;
    }
    std::string_view portText;
    // An IPv6 host is full of colons, so the port is looked for only after the closing bracket:
    // "[::1]:3000" gives "::1" and "3000".
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "socket address has a bad IPv6 host";
            return std::nullopt;
        }
        e.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                error = "socket address has a bad IPv6 host";
                return std::nullopt;
            }
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.rfind(':');
        e.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (e.host.empty()) {
        error = "socket address has no host";
        return std::nullopt;
    }
    if (!portText.empty()) {
        // The checks run in this order so that std::stoi sees one to five digits only and can
        // neither throw nor overflow.
        if (!AllDigits(portText) || portText.size() > 5 ||
            std::stoi(std::string(portText)) > 65535 || std::stoi(std::string(portText)) == 0) {
            error = "socket address has a bad port: " + std::string(portText);
            return std::nullopt;
        }
        e.port = std::string(portText);
    } else {
        e.port = e.tls ? "443" : "80";
    }
    // The fragment goes first, so a '?' inside it does not start a query.
    size_t hash = tail.find('#');
    tail = tail.substr(0, hash);
    size_t q = tail.find('?');
    std::string_view path = tail.substr(0, q);
    if (q != std::string_view::npos) {
        e.rawQuery = std::string(tail.substr(q + 1));
    }
    e.path = path.empty() || path == "/" ? "/socket.io/" : std::string(path);
    // The server answers only on the path with its trailing slash.
    if (e.path.back() != '/') {
        e.path += '/';
    }
    return e;
}

std::string EncodeUriComponent(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, so a UTF-8 character becomes several escapes: the bytes C3 A9 give
    // "%C3%A9". Unsigned bytes keep the shift and the index within 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' ||
            c == '*' || c == '\'' || c == '(' || c == ')') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsReservedQueryKey(std::string_view key) {
    return key == "EIO" || key == "transport" || key == "sid" || key == "j" || key == "t" ||
           key == "b64";
}

// With path "/app/", rawQuery "x=1" and the pair ("name", "a b") the result is
// "/app/?x=1&name=a%20b&EIO=4&transport=websocket&b64=1". Every part before the protocol keys ends
// in '&', so no separator logic is needed when parts are absent.
std::string HandshakeTarget(const Endpoint& endpoint, const QueryList& query) {
    std::string target = endpoint.path + "?";
    if (!endpoint.rawQuery.empty()) {
        target += endpoint.rawQuery + "&";
    }
    for (const auto& [key, value] : query) {
        if (IsReservedQueryKey(key)) {
            continue;
        }
        target += EncodeUriComponent(key) + "=" + EncodeUriComponent(value) + "&";
    }
    // b64: attachments we skip then arrive as text frames, never as stray binary frames.
    target += "EIO=4&transport=websocket&b64=1";
    return target;
}

}  // namespace platform::net
