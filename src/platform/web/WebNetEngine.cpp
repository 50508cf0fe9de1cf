// The network side of SocketIOClient in the browser: the page's own WebSocket
// (emscripten/websocket.h), callbacks on the main thread, timers on a cooperative task runner.
// Packets, the handshake target and the reconnection delays are the shared code of
// platform/net; this file keeps the connection's states as the desktop engine does.
#include <emscripten/websocket.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <set>

#include "platform/Log.h"
#include "platform/TaskRunner.h"
#include "platform/net/Backoff.h"
#include "platform/net/Engine.h"
#include "platform/net/PacketCodec.h"
#include "platform/net/Url.h"

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool IsReservedEvent(const std::string& name) {
    return name == "connect" || name == "connect_error" || name == "disconnect" ||
           name == "disconnecting" || name == "newListener" || name == "removeListener" ||
           name == "reconnect";
}

std::string EventNameOf(const std::string& frame) {
    size_t start = frame.find('"');
    size_t end = start == std::string::npos ? start : frame.find('"', start + 1);
    if (end == std::string::npos || end - start > 80) {
        return "?";
    }
    return frame.substr(start + 1, end - start - 1);
}

class WebNetEngine;
// A closed socket's events may still arrive after its engine is gone: they are checked
// against the engines alive (and each engine checks the socket is its current one).
std::set<const WebNetEngine*>& LiveEngines() {
    static std::set<const WebNetEngine*> live;
    return live;
}

class WebNetEngine : public Engine, public std::enable_shared_from_this<WebNetEngine> {
public:
    WebNetEngine(SocketOptions options, std::weak_ptr<Sink> sink)
        : options_(std::move(options)),
          sink_(std::move(sink)),
          timers_(TaskRunner::Create("socket.io")),
          backoff_(options_.reconnectionDelay, options_.reconnectionDelayMax,
                   options_.randomizationFactor),
          rng_(std::random_device{}()) {
        std::string error;
        if (auto e = ParseUrl(options_.url, error)) {
            endpoint_ = *e;
        } else {
            urlError_ = error;
        }
        LiveEngines().insert(this);
    }
    ~WebNetEngine() override {
        Shutdown();
        LiveEngines().erase(this);
    }

    static WebNetEngine* Of(void* user, EMSCRIPTEN_WEBSOCKET_T socket) {
        auto* self = static_cast<WebNetEngine*>(user);
        return LiveEngines().count(self) && self->socket_ == socket ? self : nullptr;
    }

    void Connect() override { DoConnect(); }
    void Disconnect() override { DoDisconnect(); }
    void Shutdown() override {
        if (shutDown_) {
            return;
        }
        DoDisconnect();
        shutDown_ = true;
    }
    void Emit(const std::string& event, Json args) override { Enqueue(EncodeEvent(event, args)); }
    void SetQuery(const std::string& key, const std::string& value) override {
        for (auto& kv : query_) {
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        }
        query_.emplace_back(key, value);
    }
    void RemoveQuery(const std::string& key) override {
        std::erase_if(query_, [&](const auto& kv) { return kv.first == key; });
    }
    bool IsConnected() const override { return state_ == State::Connected; }
    std::string Id() const override { return id_; }
    uint64_t DroppedCount() const override { return dropped_; }

private:
    enum class State { Idle, Connecting, Open, Connected, Waiting };

    // A callback of a timer or socket that a newer attempt has replaced does nothing.
    template <class F>
    void After(int ms, F&& f) {
        std::weak_ptr<WebNetEngine> weak = weak_from_this();
        const uint64_t gen = generation_;
        timers_->Post(
            [weak, gen, f = std::forward<F>(f)] {
                auto self = weak.lock();
                if (self && gen == self->generation_) {
                    f(*self);
                }
            },
            milliseconds(std::max(0, ms)));
    }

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
        After(std::max(1, options_.timeout), [](WebNetEngine& e) { e.AttemptFailed("timeout"); });
        if (!emscripten_websocket_is_supported()) {
            return AttemptFailed("this browser has no WebSocket");
        }
        const std::string host = endpoint_.host.find(':') != std::string::npos
                                     ? "[" + endpoint_.host + "]"
                                     : endpoint_.host;
        const std::string url = std::string(endpoint_.tls ? "wss://" : "ws://") + host + ":" +
                                endpoint_.port + HandshakeTarget(endpoint_, query_);
        EmscriptenWebSocketCreateAttributes attr;
        emscripten_websocket_init_create_attributes(&attr);
        attr.url = url.c_str();
        attr.protocols = nullptr;
        attr.createOnMainThread = EM_TRUE;
        socket_ = emscripten_websocket_new(&attr);
        if (socket_ <= 0) {
            socket_ = 0;
            return AttemptFailed("the browser refused the address");
        }
        emscripten_websocket_set_onmessage_callback(socket_, this, OnMessageEvent);
        emscripten_websocket_set_onerror_callback(socket_, this, OnErrorEvent);
        emscripten_websocket_set_onclose_callback(socket_, this, OnCloseEvent);
    }

    static EM_BOOL OnMessageEvent(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
        WebNetEngine* self = Of(user, e->socket);
        if (!self) {
            return EM_TRUE;
        }
        if (!e->isText) {
            Log::Error("Socket.IO: ignored a binary frame");
            return EM_TRUE;
        }
        // Text arrives with a terminating zero, counted in numBytes.
        const size_t n = e->numBytes > 0 ? e->numBytes - 1 : 0;
        if (n > self->options_.maxIncomingMessage) {
            Log::Error("Socket.IO: a message of " + std::to_string(n) + " bytes is over the limit");
            self->Lost("parse error");
            return EM_TRUE;
        }
        self->OnMessage(std::string(reinterpret_cast<const char*>(e->data), n));
        return EM_TRUE;
    }
    static EM_BOOL OnErrorEvent(int, const EmscriptenWebSocketErrorEvent* e, void* user) {
        if (WebNetEngine* self = Of(user, e->socket)) {
            self->Lost("transport error");
        }
        return EM_TRUE;
    }
    static EM_BOOL OnCloseEvent(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        if (WebNetEngine* self = Of(user, e->socket)) {
            self->Lost("transport close");
        }
        return EM_TRUE;
    }

    // The socket failed: an attempt that failed, or a connection that was lost.
    void Lost(const std::string& reason) {
        if (state_ == State::Connected) {
            return ConnectionLost(reason);
        }
        if (state_ == State::Connecting || state_ == State::Open) {
            AttemptFailed(reason);
        }
    }

    void AttemptFailed(const std::string& why) {
        DropSocket();
        std::string message = "Socket.IO connection to " + options_.url + " failed: " + why;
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
        const int delay = backoff_.Next(draw(rng_));
        ++attempt_;
        state_ = State::Waiting;
        ++generation_;
        After(delay, [](WebNetEngine& e) {
            if (e.wantOpen_) {
                e.StartAttempt();
            }
        });
    }

    void OnMessage(const std::string& message) {
        DecodeResult decoded = DecodePacket(message);
        if (!decoded.packet) {
            Log::Error("Socket.IO: ignored a malformed frame (" + decoded.error +
                       "): " + message.substr(0, 32));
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
                if (state_ == State::Open || state_ == State::Connected) {
                    Send(EncodePong());
                    ArmPingDeadline();
                }
                return;
            case EngineType::Close:
                return Lost("transport close");
            case EngineType::Message:
                return OnSocketPacket(p.socket);
            default:
                return;
        }
    }

    void OnOpen(const std::string& text) {
        if (state_ != State::Connecting) {
            Log::Error("Socket.IO: ignored an unexpected open packet");
            return;
        }
        auto info = ParseOpen(text);
        if (!info) {
            Log::Error("Socket.IO: ignored a malformed open packet: " + text.substr(0, 32));
            return AttemptFailed("bad open packet");
        }
        open_ = *info;
        state_ = State::Open;
        failedInARow_ = 0;
        ArmPingDeadline();
        if (attempt_ > 0) {
            int attempt = static_cast<int>(std::min<int64_t>(attempt_, 2147483647));
            Report([attempt](Sink& s) { s.OnReconnected(attempt); });
        }
        attempt_ = 0;
        backoff_.Reset();
        Send(EncodeConnect());
    }

    void ArmPingDeadline() {
        const int wait = open_.pingInterval + open_.pingTimeout;
        pingDeadline_ = Clock::now() + milliseconds(wait);
        // Only the newest deadline counts: each ping pushes it on.
        const auto deadline = pingDeadline_;
        After(wait, [deadline](WebNetEngine& e) {
            if (e.pingDeadline_ == deadline) {
                e.PingExpired();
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
            Log::Error("Socket.IO: ignored a packet for namespace " + p.nsp.substr(0, 60));
            return;
        }
        switch (p.type) {
            case SocketType::Connect:
                return OnConnected(p.data);
            case SocketType::ConnectError: {
                std::string message = p.data.is_object() && p.data.contains("message") &&
                                              p.data["message"].is_string()
                                          ? p.data["message"].get<std::string>()
                                          : "refused";
                Log::Error("Socket.IO: the server refused the connection: " + message);
                wantOpen_ = false;
                DropSocket();
                state_ = State::Idle;
                Report([message](Sink& s) { s.OnFailure("connect refused: " + message); });
                return;
            }
            case SocketType::Disconnect:
                wantOpen_ = false;
                return ConnectionLost("io server disconnect");
            case SocketType::Event:
                return OnEvent(p.data);
            default:
                return;
        }
    }

    void OnConnected(const Json& data) {
        if (state_ != State::Open) {
            return;
        }
        id_ = data.is_object() && data.contains("sid") && data["sid"].is_string()
                  ? data["sid"].get<std::string>()
                  : std::string();
        state_ = State::Connected;
        // The connect timeout is void from here on; the ping deadline is armed again.
        ++generation_;
        ArmPingDeadline();
        while (!offline_.empty()) {
            std::string frame = std::move(offline_.front());
            offline_.pop_front();
            offlineBytes_ -= frame.size();
            SendEvent(std::move(frame));
        }
        Report([id = id_](Sink& s) { s.OnConnected(id); });
    }

    void OnEvent(Json& data) {
        if (state_ != State::Connected || !data.is_array() || data.empty()) {
            return;
        }
        std::string name = data[0].is_string() ? data[0].get<std::string>() : data[0].dump();
        if (IsReservedEvent(name)) {
            Log::Error("Socket.IO: ignored a server event with the reserved name " + name);
            return;
        }
        data.erase(data.begin());
        Report([&](Sink& s) { s.OnEvent(name, std::move(data)); });
    }

    void Enqueue(std::string frame) {
        if (state_ == State::Connected) {
            return SendEvent(std::move(frame));
        }
        if (frame.size() > options_.sendBufferBytes) {
            return Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
                        std::to_string(frame.size()) + " bytes, bigger than the send buffer");
        }
        offlineBytes_ += frame.size();
        offline_.push_back(std::move(frame));
        while (offline_.size() > options_.sendBufferLimit ||
               offlineBytes_ > options_.sendBufferBytes) {
            std::string name = EventNameOf(offline_.front());
            offlineBytes_ -= offline_.front().size();
            offline_.pop_front();
            Drop("Socket.IO: send buffer full, dropped event \"" + name + "\"");
        }
    }

    void SendEvent(std::string frame) {
        if (frame.size() > open_.maxPayload) {
            return Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
                        std::to_string(frame.size()) + " bytes, over the server's limit of " +
                        std::to_string(open_.maxPayload));
        }
        Send(frame);
    }

    void Send(const std::string& frame) {
        if (socket_ && emscripten_websocket_send_utf8_text(socket_, frame.c_str()) < 0) {
            Log::Error("Socket.IO: the browser could not send a frame");
        }
    }

    void Drop(const std::string& line) {
        uint64_t n = ++dropped_;
        if (n <= 10 || n % 1000 == 0) {
            Log::Error(line + " (" + std::to_string(n) + " dropped so far)");
        }
        Report([line](Sink& s) { s.OnFailure(line); });
    }

    void DropSocket() {
        ++generation_;
        if (socket_) {
            const auto s = socket_;
            socket_ = 0;
            emscripten_websocket_close(s, 1000, "");
            emscripten_websocket_delete(s);
        }
    }

    void ConnectionLost(const std::string& reason) {
        const bool wasConnected = state_ == State::Connected;
        DropSocket();
        id_.clear();
        if (wasConnected) {
            Log::Info("Socket.IO: disconnected (" + reason + ")");
            state_ = State::Idle;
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
        const bool wasConnected = state_ == State::Connected;
        if (wasConnected) {
            Send(EncodeDisconnect());
        }
        DropSocket();
        id_.clear();
        state_ = State::Idle;
        if (wasConnected) {
            Report([](Sink& s) { s.OnDisconnected("io client disconnect"); });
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
    std::unique_ptr<TaskRunner> timers_;
    Endpoint endpoint_;
    std::string urlError_;
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    State state_ = State::Idle;
    uint64_t generation_ = 0;
    bool wantOpen_ = false;
    bool shutDown_ = false;
    int failedInARow_ = 0;
    int64_t attempt_ = 0;
    Backoff backoff_;
    std::mt19937 rng_;
    OpenInfo open_;
    Clock::time_point pingDeadline_{};
    QueryList query_;
    std::string id_;
    std::deque<std::string> offline_;
    size_t offlineBytes_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace

std::shared_ptr<Engine> Engine::Create(SocketOptions options, std::weak_ptr<Sink> sink) {
    return std::make_shared<WebNetEngine>(std::move(options), std::move(sink));
}

}  // namespace platform::net
