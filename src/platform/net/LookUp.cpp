/*
 * Turns a host and port into TCP endpoints with the blocking getaddrinfo, keeping the order it
 * returns them in; a failed look-up gives an empty list, not an error code.
 */
#include <netdb.h>

#include <cstring>

#include "platform/net/Transport.h"

namespace platform::net {

std::vector<boost::asio::ip::tcp::endpoint> LookUp(const std::string& host,
                                                   const std::string& port) {
    std::vector<boost::asio::ip::tcp::endpoint> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        return out;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        boost::asio::ip::tcp::endpoint ep;
        // An address too long for the endpoint's storage is skipped, as memcpy would overrun it.
        if (a->ai_addrlen <= ep.capacity()) {
            std::memcpy(ep.data(), a->ai_addr, a->ai_addrlen);
            ep.resize(a->ai_addrlen);
            out.push_back(ep);
        }
    }
    ::freeaddrinfo(found);
    return out;
}

}  // namespace platform::net
