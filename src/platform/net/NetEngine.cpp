// The connection state machine: one io_context on one thread, all state on one strand.
#include "platform/net/Transport.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/LogThrottle.h"
#include "platform/MainThread.h"
#include "platform/net/Backoff.h"
#include "platform/net/Engine.h"
#include "platform/net/LogQuote.h"
#include "platform/net/PacketCodec.h"
#include "platform/net/Url.h"

namespace platform::net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// How long shutdown waits for the close handshake before it drops the connection.
constexpr auto kShutdownGrace = milliseconds(500);
// Emitted events go to the network thread once per frame, or sooner when this many wait.
constexpr size_t kHandOverEvents = 256;
// How much of a frame or a name from the server a log line shows.
constexpr size_t kFrameShown = 80;
constexpr size_t kNameShown = 32;

bool IsReservedEvent(const std::string& name) {
    return name == "connect" || name == "connect_error" || name == "disconnect" ||
           name == "disconnecting" || name == "newListener" || name == "removeListener" ||
           name == "reconnect";
}

// The event name of an encoded "42[...]" frame, for log lines.
std::string EventNameOf(const std::string& frame) {
    size_t start = frame.find('"');
    size_t end = start == std::string::npos ? start : frame.find('"', start + 1);
    if (end == std::string::npos || end - start > 80) {
        return "?";
    }
    return frame.substr(start + 1, end - start - 1);
}

class NetEngine : public Engine, public std::enable_shared_from_this<NetEngine> {
public:
    NetEngine(SocketOptions options, std::weak_ptr<Sink> sink)
        : options_(std::move(options)),
          sink_(std::move(sink)),
          strand_(asio::make_strand(ioc_)),
          work_(asio::make_work_guard(ioc_)),
          connectTimer_(strand_),
          pingTimer_(strand_),
          reconnectTimer_(strand_),
          backoff_(options_.reconnectionDelay, options_.reconnectionDelayMax,
                   options_.randomizationFactor),
          rng_(std::random_device{}()) {
        std::string error;
        if (auto e = ParseUrl(options_.url, error)) {
            endpoint_ = *e;
        } else {
            urlError_ = error;
        }
        if (endpoint_.tls) {
            tls_ = MakeTlsContext(options_.caFile);
        }
        thread_ = std::thread([this] {
            ioc_.run();
            std::lock_guard lock(stopMutex_);
            stopped_ = true;
            stopCv_.notify_all();
        });
        handOverId_ = MainThread::AddHandOver([this] { HandOverEvents(); });
    }

    ~NetEngine() override { Shutdown(); }

    // Each of these first hands over what was emitted before it, so the order holds.
    void Connect() override {
        HandOverEvents();
        asio::post(strand_, [this] { DoConnect(); });
    }

    void Disconnect() override {
        HandOverEvents();
        asio::post(strand_, [this] { DoDisconnect(); });
    }

    void Shutdown() override {
        if (shutDown_.exchange(true)) {
            return;
        }
        MainThread::RemoveHandOver(handOverId_);
        HandOverEvents();
        asio::post(strand_, [this] {
            DoDisconnect();
            // The thread ends once the close handshake is done.
            work_.reset();
        });
        {
            std::unique_lock lock(stopMutex_);
            stopCv_.wait_for(lock, kShutdownGrace, [this] { return stopped_; });
        }
        ioc_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Waking the network thread costs more than the rest of a report, so events wait in the
    // outbox for the frame's hand-over; encoding happens on the network thread.
    void Emit(const std::string& event, Json args) override {
        bool full = false;
        {
            std::lock_guard lock(outboxMutex_);
            outbox_.push_back({event, std::move(args)});
            full = outbox_.size() >= kHandOverEvents;
        }
        if (full) {
            HandOverEvents();
        }
    }

    void SetQuery(const std::string& key, const std::string& value) override {
        std::lock_guard lock(queryMutex_);
        for (auto& kv : query_) {
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        }
        query_.emplace_back(key, value);
    }

    void RemoveQuery(const std::string& key) override {
        std::lock_guard lock(queryMutex_);
        std::erase_if(query_, [&](const auto& kv) { return kv.first == key; });
    }

    bool IsConnected() const override { return connected_; }

    std::string Id() const override {
        std::lock_guard lock(idMutex_);
        return id_;
    }

    uint64_t DroppedCount() const override { return dropped_; }

private:
    enum class State { Idle, Connecting, Open, Connected, Waiting };

    // ---- Connecting -------------------------------------------------------------------------

    void DoConnect() {
        if (state_ != State::Idle || shutDown_) {
            return;
        }
        if (!urlError_.empty()) {
            Log::Error("Socket.IO: " + urlError_);
            Report([&](Sink& s) { s.OnFailure(urlError_); });
            return;
        }
        wantOpen_ = true;
        failedInARow_ = 0;
        attempt_ = 0;
        backoff_.Reset();
        StartAttempt();
    }

    void StartAttempt() {
        ++generation_;
        state_ = State::Connecting;
        uint64_t gen = generation_;
        connectTimer_.expires_after(milliseconds(std::max(1, options_.timeout)));
        connectTimer_.async_wait([this, gen](error_code ec) {
            if (!ec && gen == generation_) {
                AttemptFailed("timeout");
            }
        });
        Transport::Target target;
        target.host = endpoint_.host;
        target.port = endpoint_.port;
        {
            std::lock_guard lock(queryMutex_);
            target.resource = HandshakeTarget(endpoint_, query_);
        }
        target.handshakeTimeoutMs = std::max(1, options_.timeout);
        error_code ec;
        auto address = asio::ip::make_address(endpoint_.host, ec);
        if (!ec) {
            target.endpoints.emplace_back(address,
                                          static_cast<unsigned short>(std::stoi(endpoint_.port)));
            return Open(gen, std::move(target));
        }
        Resolve(gen, std::move(target));
    }

    // Name look-ups block, so they run on a thread of their own that nothing waits for.
    void Resolve(uint64_t gen, Transport::Target target) {
        std::weak_ptr<NetEngine> weak = weak_from_this();
        std::thread([weak, gen, target = std::move(target)]() mutable {
            target.endpoints = LookUp(target.host, target.port);
            auto self = weak.lock();
            if (!self || self->shutDown_) {
                return;
            }
            NetEngine* engine = self.get();
            asio::post(engine->strand_, [engine, gen, target = std::move(target)]() mutable {
                if (gen != engine->generation_) {
                    return;
                }
                if (target.endpoints.empty()) {
                    return engine->AttemptFailed("cannot resolve " + target.host);
                }
                engine->Open(gen, std::move(target));
            });
        }).detach();
    }

    void Open(uint64_t gen, Transport::Target target) {
        transport_ = endpoint_.tls ? MakeTlsTransport(strand_, *tls_, options_.maxIncomingMessage)
                                   : MakePlainTransport(strand_, options_.maxIncomingMessage);
        transport_->onMessage = [this, gen](bool text, std::string message) {
            if (gen == generation_) {
                OnMessage(text, message);
            }
        };
        transport_->onError = [this, gen](error_code ec, bool closed, bool tooBig) {
            if (gen != generation_) {
                return;
            }
            if (tooBig) {
                Log::Error("Socket.IO: a message from the server is over " +
                           std::to_string(options_.maxIncomingMessage) + " bytes; reconnecting");
            }
            if (state_ == State::Connecting || state_ == State::Open) {
                return AttemptFailed("connection lost during handshake: " + ec.message());
            }
            ConnectionLost(closed && !tooBig ? "transport close" : "transport error");
        };
        transport_->Start(std::move(target), [this, gen](error_code ec, const char* stage) {
            if (gen == generation_ && ec) {
                std::string detail = transport_ ? transport_->FailureDetail() : std::string();
                AttemptFailed(std::string(stage) + " failed: " + ec.message() +
                              (detail.empty() ? "" : " (" + detail + ")"));
            }
        });
    }

    void AttemptFailed(const std::string& why) {
        DropTransport(false);
        std::string message = "Socket.IO connection to " + options_.url + " failed: " + why;
        // Without a server the game retries every few seconds for as long as it runs: the first
        // failure of a streak is an error, the rest are ordinary lines.
        if (failedInARow_++ == 0) {
            Log::Error(message);
        } else {
            Log::Info(message);
        }
        Report([&](Sink& s) { s.OnFailure(message); });
        if (!options_.reconnection || !wantOpen_) {
            state_ = State::Idle;
            return;
        }
        ScheduleReconnect();
    }

    void ScheduleReconnect() {
        if (attempt_ >= static_cast<int64_t>(options_.reconnectionAttempts)) {
            Log::Error("Socket.IO: giving up after " + std::to_string(attempt_) + " attempts");
            Report([](Sink& s) { s.OnFailure("reconnect failed"); });
            state_ = State::Idle;
            wantOpen_ = false;
            return;
        }
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        int delay = backoff_.Next(draw(rng_));
        ++attempt_;
        state_ = State::Waiting;
        reconnectTimer_.expires_after(milliseconds(delay));
        uint64_t gen = ++generation_;
        reconnectTimer_.async_wait([this, gen](error_code ec) {
            if (!ec && gen == generation_ && wantOpen_) {
                StartAttempt();
            }
        });
    }

    // ---- Receiving --------------------------------------------------------------------------

    void OnMessage(bool text, const std::string& message) {
        if (!text || message.starts_with('b')) {
            if (skipAttachments_ > 0) {
                --skipAttachments_;
            } else {
                ProtocolError("binary",
                              "Socket.IO: ignored a binary frame that no packet announced");
            }
            return;
        }
        if (skipAttachments_ > 0) {
            // A text packet where an attachment was due: the binary event is abandoned.
            ProtocolError("binary", "Socket.IO: binary event ended early");
            skipAttachments_ = 0;
        }
        if (state_ == State::Connected && message.starts_with("42")) {
            // An event the app has no room for is not worth decoding.
            bool takes = true;
            Report([&](Sink& s) { takes = s.TakesEvent(message.size()); });
            if (!takes) {
                return;
            }
        }
        DecodeResult decoded = DecodePacket(message);
        if (!decoded.packet) {
            // The frame's start, enough to tell which event it was, with any token hidden.
            ProtocolError("malformed", "Socket.IO: ignored a malformed frame (" + decoded.error +
                                           "): " + QuoteForLog(message, kFrameShown));
            if (state_ == State::Connecting) {
                AttemptFailed("bad handshake");
            }
            return;
        }
        Packet& p = *decoded.packet;
        switch (p.engine) {
            case EngineType::Open:
                return OnOpen(p.text);
            case EngineType::Ping:
                return OnPing();
            case EngineType::Close:
                if (state_ == State::Connected) {
                    return ConnectionLost("transport close");
                }
                return AttemptFailed("closed by the server");
            case EngineType::Message:
                return OnSocketPacket(p.socket);
            default:
                return;
        }
    }

    void OnOpen(const std::string& text) {
        if (state_ != State::Connecting) {
            ProtocolError("open", "Socket.IO: ignored an unexpected open packet");
            return;
        }
        auto info = ParseOpen(text);
        if (!info) {
            ProtocolError("open", "Socket.IO: ignored a malformed open packet: " +
                                      QuoteForLog(text, kFrameShown));
            return AttemptFailed("bad open packet");
        }
        open_ = *info;
        state_ = State::Open;
        failedInARow_ = 0;
        skipAttachments_ = 0;
        ArmPingDeadline();
        if (attempt_ > 0) {
            int attempt = static_cast<int>(std::min<int64_t>(attempt_, 2147483647));
            Report([attempt](Sink& s) { s.OnReconnected(attempt); });
        }
        attempt_ = 0;
        backoff_.Reset();
        transport_->Send(EncodeConnect(), false, false);
    }

    void OnPing() {
        if (state_ != State::Open && state_ != State::Connected) {
            return;
        }
        transport_->Send(EncodePong(), false, true);
        ArmPingDeadline();
    }

    void ArmPingDeadline() {
        pingDeadline_ = Clock::now() + milliseconds(open_.pingInterval + open_.pingTimeout);
        pingTimer_.expires_at(pingDeadline_);
        uint64_t gen = generation_;
        pingTimer_.async_wait([this, gen](error_code ec) {
            if (!ec && gen == generation_) {
                PingExpired();
            }
        });
    }

    void PingExpired() {
        Log::Error("Socket.IO: no ping from the server for " +
                   std::to_string(open_.pingInterval + open_.pingTimeout) + " ms");
        if (state_ == State::Open) {
            return AttemptFailed("ping timeout");
        }
        ConnectionLost("ping timeout");
    }

    void OnSocketPacket(SocketPacket& p) {
        if (p.nsp != "/") {
            ProtocolError("namespace", "Socket.IO: ignored a packet for namespace " +
                                           QuoteForLog(p.nsp, kNameShown));
            return;
        }
        switch (p.type) {
            case SocketType::Connect:
                return OnConnected(p.data);
            case SocketType::ConnectError: {
                std::string message = p.data.is_object() && p.data.contains("message") &&
                                              p.data["message"].is_string()
                                          ? p.data["message"].get<std::string>()
                                      : p.data.is_string() ? p.data.get<std::string>()
                                                           : "refused";
                message = QuoteForLog(message, kFrameShown);
                Log::Error("Socket.IO: the server refused the connection: " + message);
                // As the JS client: a refusal is final until the app connects again.
                wantOpen_ = false;
                DropTransport(true);
                state_ = State::Idle;
                Report([message](Sink& s) { s.OnFailure("connect refused: " + message); });
                return;
            }
            case SocketType::Disconnect:
                wantOpen_ = false;
                return ConnectionLost("io server disconnect");
            case SocketType::Event:
                return OnEvent(p.data);
            case SocketType::BinaryEvent:
            case SocketType::BinaryAck:
                skipAttachments_ = p.attachments;
                ProtocolError("binary", "Socket.IO: skipped a binary packet with " +
                                            std::to_string(p.attachments) + " attachments");
                return;
            case SocketType::Ack:
                return;
        }
    }

    void OnConnected(const Json& data) {
        if (state_ != State::Open) {
            return;
        }
        std::string id;
        if (data.is_object() && data.contains("sid") && data["sid"].is_string()) {
            id = data["sid"].get<std::string>();
        }
        connectTimer_.cancel();
        state_ = State::Connected;
        {
            std::lock_guard lock(idMutex_);
            id_ = id;
        }
        connected_ = true;
        // What waited while down goes first, in order; then the app hears of the connect.
        while (!offline_.empty()) {
            std::string frame = std::move(offline_.front());
            offline_.pop_front();
            offlineBytes_ -= frame.size();
            SendEvent(std::move(frame));
        }
        Report([id](Sink& s) { s.OnConnected(id); });
    }

    void OnEvent(Json& data) {
        if (state_ != State::Connected) {
            return;
        }
        std::string name = data[0].is_string() ? data[0].get<std::string>() : data[0].dump();
        if (name.size() > 1024) {
            // No handler has such a name; it would only be copied along to the unknown-event log.
            name = CutUtf8(name, 1024);
        }
        if (IsReservedEvent(name)) {
            ProtocolError("reserved",
                          "Socket.IO: ignored a server event with the reserved name " + name);
            return;
        }
        data.erase(data.begin());
        Report([&](Sink& s) { s.OnEvent(name, std::move(data)); });
    }

    // ---- Sending ----------------------------------------------------------------------------

    void HandOverEvents() {
        // Posted under the lock: batches from two threads reach the strand in outbox order.
        std::lock_guard lock(outboxMutex_);
        if (outbox_.empty()) {
            return;
        }
        asio::post(strand_, [this, batch = std::move(outbox_)] {
            for (const Outgoing& e : batch) {
                Enqueue(EncodeEvent(e.event, e.args));
            }
        });
        outbox_.clear();
        outbox_.reserve(kHandOverEvents);
    }

    void Enqueue(std::string frame) {
        if (state_ == State::Connected && Clock::now() >= pingDeadline_) {
            // Timers may run late (a suspended machine); a stale link is not worth writing to.
            PingExpired();
        }
        if (state_ == State::Connected) {
            return SendEvent(std::move(frame));
        }
        Buffer(std::move(frame), false);
    }

    void SendEvent(std::string frame) {
        if (frame.size() > open_.maxPayload) {
            Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
                 std::to_string(frame.size()) + " bytes, over the server's limit of " +
                 std::to_string(open_.maxPayload));
            return;
        }
        transport_->Send(std::move(frame), true, false);
    }

    void Buffer(std::string frame, bool front) {
        if (frame.size() > options_.sendBufferBytes) {
            return Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
                        std::to_string(frame.size()) + " bytes, bigger than the send buffer");
        }
        offlineBytes_ += frame.size();
        if (front) {
            offline_.push_front(std::move(frame));
        } else {
            offline_.push_back(std::move(frame));
        }
        while (offline_.size() > options_.sendBufferLimit ||
               offlineBytes_ > options_.sendBufferBytes) {
            // The oldest goes: what happened last matters most when the link comes back.
            std::string& old = offline_.front();
            offlineBytes_ -= old.size();
            std::string name = EventNameOf(old);
            offline_.pop_front();
            Drop("Socket.IO: send buffer full, dropped event \"" + name + "\"");
        }
    }

    void Drop(const std::string& line) {
        uint64_t n = ++dropped_;
        // One line per drop would flood the log while a long outage fills the buffer.
        if (n <= 10 || n % 1000 == 0) {
            Log::Error(line + " (" + std::to_string(n) + " dropped so far)");
        }
        Report([line](Sink& s) { s.OnFailure(line); });
    }

    // ---- Closing ----------------------------------------------------------------------------

    // Events not yet written go back to the send buffer for the next connection.
    void DropTransport(bool graceful) {
        ++generation_;
        connectTimer_.cancel();
        pingTimer_.cancel();
        if (!transport_) {
            return;
        }
        auto unsent = transport_->TakeUnsentEvents();
        for (auto it = unsent.rbegin(); it != unsent.rend(); ++it) {
            Buffer(std::move(*it), true);
        }
        if (graceful) {
            transport_->Close();
        } else {
            transport_->Abort();
        }
        transport_.reset();
    }

    void ConnectionLost(const std::string& reason) {
        bool wasConnected = state_ == State::Connected;
        DropTransport(false);
        SetDisconnected();
        if (wasConnected) {
            Log::Info("Socket.IO: disconnected (" + reason + ")");
            Report([reason](Sink& s) { s.OnDisconnected(reason); });
        }
        if (!options_.reconnection || !wantOpen_ || shutDown_) {
            state_ = State::Idle;
            return;
        }
        attempt_ = 0;
        backoff_.Reset();
        ScheduleReconnect();
    }

    void DoDisconnect() {
        wantOpen_ = false;
        reconnectTimer_.cancel();
        bool wasConnected = state_ == State::Connected;
        if (wasConnected) {
            transport_->Send(EncodeDisconnect(), false, false);
            // Queued events go out before the namespace disconnect and the close.
            ++generation_;
            connectTimer_.cancel();
            pingTimer_.cancel();
            transport_->Close();
            transport_.reset();
        } else {
            DropTransport(false);
        }
        SetDisconnected();
        state_ = State::Idle;
        if (wasConnected) {
            Report([](Sink& s) { s.OnDisconnected("io client disconnect"); });
        }
    }

    void SetDisconnected() {
        connected_ = false;
        std::lock_guard lock(idMutex_);
        id_.clear();
    }

    // Lines a broken or hostile server can cause once per frame: a few of each kind, then one a
    // second.
    void ProtocolError(const char* kind, const std::string& line) {
        std::string shown = protocolLogs_[kind].Pass(line);
        if (!shown.empty()) {
            Log::Error(shown);
        }
    }

    template <class F>
    void Report(F&& f) {
        if (auto sink = sink_.lock()) {
            f(*sink);
        }
    }

    SocketOptions options_;
    std::weak_ptr<Sink> sink_;
    Endpoint endpoint_;
    std::string urlError_;

    // Declared before the io_context: connections still pending in it may refer to it.
    std::unique_ptr<asio::ssl::context> tls_;
    asio::io_context ioc_;
    Strand strand_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
    std::atomic<bool> shutDown_{false};
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopped_ = false;

    std::mutex queryMutex_;
    QueryList query_;
    mutable std::mutex idMutex_;
    std::string id_;
    std::atomic<bool> connected_{false};
    std::atomic<uint64_t> dropped_{0};
    struct Outgoing {
        std::string event;
        Json args;
    };
    std::mutex outboxMutex_;
    std::vector<Outgoing> outbox_;
    MainThread::HandOverId handOverId_ = 0;

    // Strand only from here on.
    State state_ = State::Idle;
    bool wantOpen_ = false;
    uint64_t generation_ = 0;
    int64_t attempt_ = 0;
    int failedInARow_ = 0;
    asio::steady_timer connectTimer_;
    asio::steady_timer pingTimer_;
    asio::steady_timer reconnectTimer_;
    Backoff backoff_;
    std::mt19937_64 rng_;
    std::shared_ptr<Transport> transport_;
    OpenInfo open_;
    Clock::time_point pingDeadline_;
    int skipAttachments_ = 0;
    std::map<std::string, LogThrottle> protocolLogs_;
    std::deque<std::string> offline_;
    size_t offlineBytes_ = 0;
};

}  // namespace

std::shared_ptr<Engine> Engine::Create(SocketOptions options, std::weak_ptr<Sink> sink) {
    return std::make_shared<NetEngine>(std::move(options), std::move(sink));
}

}  // namespace platform::net
