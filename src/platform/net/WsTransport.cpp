// The only translation unit with Beast in it: it is slow to compile.
#include <utility>

#include <openssl/x509_vfy.h>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <type_traits>

#include "platform/Log.h"
#include "platform/net/Transport.h"

namespace platform::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The longest wait, counted from Close, for queued frames and the close handshake before the
// socket is cut.
constexpr auto kCloseGrace = std::chrono::milliseconds(1000);

// Drives one connection through TCP connect, TLS when NextLayer has it, and the WebSocket upgrade;
// then a read loop and a write chain run side by side. The flags and the queue have no lock
// because calls and completion handlers share one strand. Each pending operation captures a
// shared_ptr to the object, so its buffers outlive the operation. Once dead_ is set, handlers
// return without touching anything, which is what ends the loops.
template <class NextLayer>
class WsTransport : public Transport, public std::enable_shared_from_this<WsTransport<NextLayer>> {
    static constexpr bool kTls = !std::is_same_v<NextLayer, beast::tcp_stream>;

public:
    template <class... Args>
    WsTransport(Strand strand, size_t maxMessage, Args&&... args)
        : ws_(std::forward<Args>(args)...), closeTimer_(strand) {
        // A longer incoming message makes the read fail with message_too_big, which Fail reports
        // as tooBig.
        ws_.read_message_max(maxMessage);
        ws_.auto_fragment(false);
    }

    // Must be called on an object already owned by a shared_ptr, as shared_from_this requires. The
    // outcome reaches done through Finish, at most once; an Abort before that drops done without
    // calling it.
    void Start(Target target, std::function<void(error_code, const char*)> done) override {
        target_ = std::move(target);
        done_ = std::move(done);
        auto self = this->shared_from_this();
        beast::get_lowest_layer(ws_).async_connect(
            target_.endpoints, [self](error_code ec, const tcp::endpoint&) {
                if (self->dead_) {
                    return;
                }
                if (ec) {
                    return self->Finish(ec, "connect");
                }
                beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
                self->SecureThenUpgrade();
            });
    }

    void Send(std::string text, bool isEvent, bool urgent) override {
        if (dead_ || closing_) {
            return;
        }
        // Going to the front passes only waiting frames; the one being written has already left
        // the queue. Frames sent before the upgrade finishes wait here, since Kick does nothing
        // until the stream is open.
        if (urgent) {
            queue_.push_front({std::move(text), isEvent});
        } else {
            queue_.push_back({std::move(text), isEvent});
        }
        Kick();
    }

    void Close() override {
        if (dead_ || closing_) {
            return;
        }
        // Before the upgrade is complete there is no WebSocket session to close politely, so the
        // socket is just dropped.
        if (!ws_.is_open()) {
            return Abort();
        }
        // From here Send refuses new frames, so the queue can only shrink and the close frame is
        // certain to be the last one. The callbacks are cleared at once, so the owner hears
        // nothing more while the queue drains.
        closing_ = true;
        onMessage = nullptr;
        onError = nullptr;
        auto self = this->shared_from_this();
        closeTimer_.expires_after(kCloseGrace);
        closeTimer_.async_wait([self](error_code ec) {
            // Cancelling the timer in Abort also runs this handler, with an error, so only a real
            // expiry aborts.
            if (!ec) {
                self->Abort();
            }
        });
        Kick();
    }

    void Abort() override {
        if (dead_) {
            return;
        }
        // Set first, so that the handlers of the operations cancelled by closing the socket see it
        // and return.
        dead_ = true;
        onMessage = nullptr;
        onError = nullptr;
        done_ = nullptr;
        queue_.clear();
        closeTimer_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

    // Splits the queue in two and keeps the order in both parts: events A and B around a non-event
    // P return [A, B] and leave [P]. The frame being written is in current_, not in the queue, and
    // is not returned.
    std::vector<std::string> TakeUnsentEvents() override {
        std::vector<std::string> out;
        std::deque<Frame> keep;
        for (auto& f : queue_) {
            if (f.isEvent) {
                out.push_back(std::move(f.text));
            } else {
                keep.push_back(std::move(f));
            }
        }
        queue_.swap(keep);
        return out;
    }

private:
    struct Frame {
        std::string text;
        bool isEvent;
    };

    void SecureThenUpgrade() {
        if constexpr (kTls) {
            auto& tls = ws_.next_layer();
            error_code ec;
            asio::ip::make_address(target_.host, ec);
            // Server names are sent for host names only, never for IP literals.
            if (ec && !SSL_set_tlsext_host_name(tls.native_handle(), target_.host.c_str())) {
                return Finish(error_code(static_cast<int>(::ERR_get_error()),
                                         asio::error::get_ssl_category()),
                              "tls");
            }
            tls.set_verify_mode(asio::ssl::verify_peer);
            // "certificate verify failed" alone does not say what to fix: keep OpenSSL's reason.
            tls.set_verify_callback([this, check = asio::ssl::host_name_verification(target_.host)](
                                        bool preverified, asio::ssl::verify_context& ctx) mutable {
                bool ok = check(preverified, ctx);
                if (!ok && verifyFailure_.empty()) {
                    int err = X509_STORE_CTX_get_error(ctx.native_handle());
                    verifyFailure_ = preverified || err == X509_V_OK
                                         ? "the certificate is not for " + target_.host
                                         : X509_verify_cert_error_string(err);
                }
                return ok;
            });
            auto self = this->shared_from_this();
            tls.async_handshake(asio::ssl::stream_base::client, [self](error_code ec) {
                if (self->dead_) {
                    return;
                }
                if (ec) {
                    return self->Finish(ec, "tls");
                }
                self->Upgrade();
            });
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        websocket::stream_base::timeout opt{};
        opt.handshake_timeout = std::chrono::milliseconds(target_.handshakeTimeoutMs);
        // Beast's own idle timeout and pings are off, so a silent connection is not closed at this
        // level.
        opt.idle_timeout = websocket::stream_base::none();
        opt.keep_alive_pings = false;
        ws_.set_option(opt);
        ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "Quibble");
        }));
        // Builds the Host header: IPv6 gets its brackets back and the scheme's default port is
        // left out. "::1" with port 3000 gives "[::1]:3000"; "example.com" over TLS with port 443
        // stays "example.com".
        std::string host = target_.host;
        if (host.find(':') != std::string::npos) {
            host = "[" + host + "]";
        }
        if (!((kTls && target_.port == "443") || (!kTls && target_.port == "80"))) {
            host += ":" + target_.port;
        }
        auto self = this->shared_from_this();
        ws_.async_handshake(host, target_.resource, [self](error_code ec) {
            if (self->dead_) {
                return;
            }
            if (ec) {
                return self->Finish(ec, "upgrade");
            }
            self->ws_.text(true);
            // done runs before the first read starts, so the owner knows of the connection before
            // any message arrives. Kick then writes what was queued earlier.
            self->Finish({}, "");
            self->Read();
            self->Kick();
        });
    }

    std::string FailureDetail() const override { return verifyFailure_; }

    void Finish(error_code ec, const char* stage) {
        // Moved out first because Abort clears done_, and so that the callback runs from a local
        // even if it calls back into this object.
        auto done = std::move(done_);
        done_ = nullptr;
        if (ec) {
            Abort();
        }
        if (done) {
            done(ec, stage);
        }
    }

    void Read() {
        auto self = this->shared_from_this();
        ws_.async_read(buffer_, [self](error_code ec, size_t) {
            if (self->dead_) {
                return;
            }
            if (ec) {
                return self->Fail(ec);
            }
            bool text = self->ws_.got_text();
            std::string message = beast::buffers_to_string(self->buffer_.data());
            // async_read appends to the buffer, so without this the next message would start with
            // the old one.
            self->buffer_.consume(self->buffer_.size());
            // Reading continues while closing so that the peer's close frame is seen.
            if (self->onMessage) {
                self->onMessage(text, std::move(message));
            }
            // onMessage may have called Abort, so the flag is checked again.
            if (!self->dead_) {
                self->Read();
            }
        });
    }

    // Starts the next write if none is running; each completed write calls it again, so one call
    // drains the queue. Beast allows one write at a time, which writing_ ensures. The close frame
    // goes out only when the queue is empty, and closeSent_ keeps it to one.
    void Kick() {
        if (dead_ || writing_ || !open_()) {
            return;
        }
        if (queue_.empty()) {
            if (closing_ && !closeSent_) {
                closeSent_ = true;
                auto self = this->shared_from_this();
                ws_.async_close(websocket::close_code::normal,
                                [self](error_code) { self->Abort(); });
            }
            return;
        }
        writing_ = true;
        // asio::buffer only points at the text, so it has to live in a member until the write
        // completes.
        current_ = std::move(queue_.front().text);
        queue_.pop_front();
        auto self = this->shared_from_this();
        ws_.async_write(asio::buffer(current_), [self](error_code ec, size_t) {
            self->writing_ = false;
            if (self->dead_) {
                return;
            }
            if (ec) {
                return self->Fail(ec);
            }
            self->Kick();
        });
    }

    bool open_() const { return ws_.is_open(); }

    // Read and write can both fail when a connection drops. The first one reports and sets dead_,
    // so the second stays silent.
    void Fail(error_code ec) {
        // A TLS stream cut off without its closing alert counts as closed by the peer, like a
        // plain end of stream or a reset.
        bool closed = ec == websocket::error::closed || ec == asio::error::eof ||
                      ec == asio::error::connection_reset ||
                      ec == asio::ssl::error::stream_truncated;
        bool tooBig = ec == websocket::error::message_too_big;
        // Taken out before Abort, which clears the member.
        auto onError = std::move(this->onError);
        Abort();
        if (onError) {
            onError(ec, closed, tooBig);
        }
    }

    websocket::stream<NextLayer> ws_;
    asio::steady_timer closeTimer_;
    beast::flat_buffer buffer_;
    Target target_;
    std::function<void(error_code, const char*)> done_;
    std::deque<Frame> queue_;
    std::string current_;
    bool writing_ = false;
    bool closing_ = false;
    bool closeSent_ = false;
    bool dead_ = false;
    std::string verifyFailure_;
};

}  // namespace

std::unique_ptr<asio::ssl::context> MakeTlsContext(const std::string& caFile) {
    auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    // These options leave TLS 1.2 and newer.
    tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                     asio::ssl::context::no_tlsv1_1);
    error_code ec;
    tls->set_default_verify_paths(ec);
    // A failed load is logged and the context is still returned; peers whose issuer is then
    // unknown fail at the "tls" stage.
    if (ec) {
        Log::Error("Socket.IO: cannot load the system's CA certificates: " + ec.message());
    }
    if (!caFile.empty()) {
        tls->load_verify_file(caFile, ec);
        if (ec) {
            Log::Error("Socket.IO: cannot load CA file " + caFile + ": " + ec.message());
        }
    }
    tls->set_verify_mode(asio::ssl::verify_peer);
    return tls;
}

std::shared_ptr<Transport> MakePlainTransport(Strand strand, size_t maxMessage) {
    // The first strand is for the close timer; the last goes on to the TCP stream, so that its
    // handlers run there too.
    return std::make_shared<WsTransport<beast::tcp_stream>>(strand, maxMessage, strand);
}

std::shared_ptr<Transport> MakeTlsTransport(Strand strand, asio::ssl::context& tls,
                                            size_t maxMessage) {
    // The arguments after maxMessage build the TLS stream: the strand for the TCP layer below it,
    // then the context with the CA certificates.
    return std::make_shared<WsTransport<beast::ssl_stream<beast::tcp_stream>>>(strand, maxMessage,
                                                                               strand, tls);
}

}  // namespace platform::net
