// The network side of SocketIOClient in the browser: the shared Connection over the page's own
// WebSocket (emscripten/websocket.h), callbacks on the main thread, timers on a cooperative
// task runner.
#include <emscripten/websocket.h>

#include <array>
#include <set>

#include "platform/Log.h"
#include "platform/TaskRunner.h"
#include "platform/net/Connection.h"
#include "platform/net/Engine.h"

namespace platform::net {
namespace {

using std::chrono::milliseconds;

class WebNetEngine;
// A closed socket's events may still arrive after its engine is gone: they are checked
// against the engines alive (and each engine checks the socket is its current one).
std::set<const WebNetEngine*>& LiveEngines() {
    static std::set<const WebNetEngine*> live;
    return live;
}

// Engine is the side its owner calls, Link the side connection_ is given for sockets and timers.
// StartTimer needs weak_from_this, so an instance must be owned by a shared_ptr, as Engine::Create
// makes it.
class WebNetEngine : public Engine, public Link, public std::enable_shared_from_this<WebNetEngine> {
public:
    WebNetEngine(SocketOptions options, std::weak_ptr<Sink> sink)
        : timers_(TaskRunner::Create("socket.io")),
          connection_(std::move(options), std::move(sink), *this) {
        LiveEngines().insert(this);
    }
    ~WebNetEngine() override {
        // Runs while this engine is still in the live set and connection_ is whole. It does
        // nothing if the owner has already shut the engine down.
        Shutdown();
        LiveEngines().erase(this);
    }

    void Connect() override {
        if (!shutDown_) {
            connection_.Connect();
        }
    }
    void Disconnect() override { connection_.Disconnect(); }
    void Shutdown() override {
        if (!shutDown_) {
            // Set before the call, so a Shutdown reached again from inside it returns at once.
            // Connect is ignored from here on.
            shutDown_ = true;
            connection_.Shutdown();
        }
    }
    void Emit(const std::string& event, Json args, std::optional<uint64_t> ackId) override {
        connection_.Emit(event, args, ackId);
    }
    void SetQuery(const std::string& key, const std::string& value) override {
        connection_.SetQuery(key, value);
    }
    void RemoveQuery(const std::string& key) override { connection_.RemoveQuery(key); }
    bool IsConnected() const override { return connection_.IsConnected(); }
    std::string Id() const override { return connection_.Id(); }
    uint64_t DroppedCount() const override { return connection_.DroppedCount(); }

    // ---- Link -------------------------------------------------------------------------------

    void Open(uint64_t gen, std::string resource) override {
        if (!emscripten_websocket_is_supported()) {
            return connection_.OnOpenFailed(gen, "this browser has no WebSocket");
        }
        const Endpoint& endpoint = connection_.Target();
        // An IPv6 address has colons of its own and needs brackets to keep them apart from the
        // port: "::1" with port 80 becomes "[::1]:80".
        const std::string host = endpoint.host.find(':') != std::string::npos
                                     ? "[" + endpoint.host + "]"
                                     : endpoint.host;
        const std::string url =
            std::string(endpoint.tls ? "wss://" : "ws://") + host + ":" + endpoint.port + resource;
        EmscriptenWebSocketCreateAttributes attr;
        emscripten_websocket_init_create_attributes(&attr);
        attr.url = url.c_str();
        attr.protocols = nullptr;
        attr.createOnMainThread = EM_TRUE;
        socket_ = emscripten_websocket_new(&attr);
        // Events of this socket are reported to connection_ under this number.
        socketGen_ = gen;
        // Failure comes back as zero or a negative value. It is stored as 0 because Send and Close
        // take any other value for an open socket.
        if (socket_ <= 0) {
            socket_ = 0;
            return connection_.OnOpenFailed(gen, "the browser refused the address");
        }
        emscripten_websocket_set_onmessage_callback(socket_, this, OnMessageEvent);
        emscripten_websocket_set_onerror_callback(socket_, this, OnErrorEvent);
        emscripten_websocket_set_onclose_callback(socket_, this, OnCloseEvent);
    }

    // The browser queues what it cannot write yet: every frame given to it is as good as sent.
    void Send(std::string text, bool /*isEvent*/, bool /*urgent*/) override {
        if (socket_ && emscripten_websocket_send_utf8_text(socket_, text.c_str()) < 0) {
            Log::Error("Socket.IO: the browser could not send a frame");
        }
    }

    void Close(bool /*graceful*/) override {
        if (socket_) {
            const auto s = socket_;
            // Cleared before closing, so an event that still arrives for the old handle fails the
            // comparison in Of.
            socket_ = 0;
            emscripten_websocket_close(s, 1000, "");
            emscripten_websocket_delete(s);
        }
    }

    // A timer's earlier wait is void once it is started again or cancelled.
    void StartTimer(Timer timer, int ms, uint64_t gen) override {
        // Started twice, a timer has serial 1 and then 2. The first wait wakes holding 1, finds 2
        // and does nothing; only the second reaches OnTimer.
        const uint64_t serial = ++timerSerial_[static_cast<size_t>(timer)];
        // A waiting timer must not keep the engine alive, so the task holds a weak pointer and
        // locks it only while it runs.
        std::weak_ptr<WebNetEngine> weak = weak_from_this();
        timers_->Post(
            [weak, timer, gen, serial] {
                auto self = weak.lock();
                if (self && self->timerSerial_[static_cast<size_t>(timer)] == serial) {
                    self->connection_.OnTimer(timer, gen);
                }
            },
            milliseconds(std::max(0, ms)));
    }

    // The posted task stays in the runner. It still wakes, but its serial no longer matches.
    void CancelTimer(Timer timer) override { ++timerSerial_[static_cast<size_t>(timer)]; }

private:
    static WebNetEngine* Of(void* user, EMSCRIPTEN_WEBSOCKET_T socket) {
        auto* self = static_cast<WebNetEngine*>(user);
        // The order matters: the set is searched by address alone, and socket_ is read only once
        // the engine is known to be alive, since user may point to a destroyed one.
        return LiveEngines().count(self) && self->socket_ == socket ? self : nullptr;
    }

    static EM_BOOL OnMessageEvent(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
        WebNetEngine* self = Of(user, e->socket);
        if (!self) {
            return EM_TRUE;
        }
        // Text arrives with a terminating zero, counted in numBytes.
        const size_t n = e->isText && e->numBytes > 0 ? e->numBytes - 1 : e->numBytes;
        // The limit applies to the payload without the terminating zero: the text "abc" arrives as
        // 4 bytes and counts as 3. A frame of exactly the limit passes.
        if (n > self->connection_.Options().maxIncomingMessage) {
            self->connection_.OnBroken(self->socketGen_, "message too big", false, true);
            return EM_TRUE;
        }
        // Built with an explicit length, so zero bytes inside a binary frame are kept.
        self->connection_.OnFrame(self->socketGen_, e->isText,
                                  std::string(reinterpret_cast<const char*>(e->data), n));
        return EM_TRUE;
    }
    static EM_BOOL OnErrorEvent(int, const EmscriptenWebSocketErrorEvent* e, void* user) {
        if (WebNetEngine* self = Of(user, e->socket)) {
            // A browser follows an error with a close event. Broken has let go of the socket by
            // then, so Of turns that second event away and the loss is reported once.
            self->Broken("the browser reported an error", false);
        }
        return EM_TRUE;
    }
    static EM_BOOL OnCloseEvent(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        if (WebNetEngine* self = Of(user, e->socket)) {
            self->Broken("closed (code " + std::to_string(e->code) + ")", true);
        }
        return EM_TRUE;
    }

    // The browser tells no failed opening from a lost connection; the Connection knows which
    // it was by its state.
    void Broken(const std::string& why, bool closed) {
        const uint64_t gen = socketGen_;
        // Closing comes before the report: if connection_ opens a new socket from within OnBroken,
        // that one must not be closed here.
        Close(false);
        connection_.OnBroken(gen, why, closed, false);
    }

    std::unique_ptr<TaskRunner> timers_;
    // Indexed by the Timer value, which must therefore stay below 3.
    std::array<uint64_t, 3> timerSerial_{};
    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    uint64_t socketGen_ = 0;
    bool shutDown_ = false;
    // Declared last, so it is built after the members its Link calls use and destroyed before
    // them.
    Connection connection_;
};

}  // namespace

std::shared_ptr<Engine> Engine::Create(SocketOptions options, std::weak_ptr<Sink> sink) {
    return std::make_shared<WebNetEngine>(std::move(options), std::move(sink));
}

}  // namespace platform::net
