#pragma once
// Asio needs <utility> first under C++20 (its co_await detection).
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/system/error_code.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;
using boost::system::error_code;

// One WebSocket connection. Everything runs on the strand it was made with. Callbacks stop
// after Abort or Close; the object keeps itself alive while operations are pending.
class Transport {
public:
    virtual ~Transport() = default;

    struct Target {
        std::vector<boost::asio::ip::tcp::endpoint> endpoints;
        std::string host;  // the Host header and the TLS server name
        std::string port;
        std::string resource;  // path and query
        int handshakeTimeoutMs = 20000;
    };

    // done(ec, stage): stage names the step that failed ("connect", "tls", "upgrade").
    virtual void Start(Target target, std::function<void(error_code, const char* stage)> done) = 0;
    // Queued in order; urgent frames (pongs) go before queued ones.
    virtual void Send(std::string text, bool isEvent, bool urgent) = 0;
    // Sends what is queued, then the close frame; gives up after a short time.
    virtual void Close() = 0;
    // Closes the socket at once.
    virtual void Abort() = 0;
    // Event frames not yet written, in order, removed from the queue.
    virtual std::vector<std::string> TakeUnsentEvents() = 0;
    // After Start failed: what the peer did wrong where the library says more than the error
    // code (why its certificate was refused), or empty.
    virtual std::string FailureDetail() const { return {}; }

    std::function<void(bool text, std::string message)> onMessage;
    // A read or write failed (the connection is gone); called at most once. closed: the peer
    // closed the connection (close frame, end of stream); tooBig: its message was over the limit.
    std::function<void(error_code ec, bool closed, bool tooBig)> onError;
};

// Verifies peers against the system's CAs and, when given, the certificates of caFile.
std::unique_ptr<boost::asio::ssl::context> MakeTlsContext(const std::string& caFile);

// A blocking name look-up (getaddrinfo); empty when the name does not resolve.
std::vector<boost::asio::ip::tcp::endpoint> LookUp(const std::string& host,
                                                   const std::string& port);

std::shared_ptr<Transport> MakePlainTransport(Strand strand, size_t maxMessage);
std::shared_ptr<Transport> MakeTlsTransport(Strand strand, boost::asio::ssl::context& tls,
                                            size_t maxMessage);

}  // namespace platform::net
