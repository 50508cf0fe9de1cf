#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Json.h"

namespace platform::net {

struct SocketOptions {
    // ws://, wss://, http:// (as ws) or https:// (as wss). The URL's path is the Engine.IO path;
    // an empty path or "/" means "/socket.io/". The namespace is always "/".
    std::string url;
    bool reconnection = true;
    int reconnectionAttempts = 2147483647;
    int reconnectionDelay = 1000;     // ms
    int reconnectionDelayMax = 5000;  // ms
    double randomizationFactor = 0.5;
    int timeout = 20000;  // ms, one connection attempt up to the server's connect answer
    // Events emitted while down wait here, oldest dropped first when either limit is reached.
    size_t sendBufferLimit = 1000;
    size_t sendBufferBytes = 4 * 1024 * 1024;
    // Larger messages from the server are a protocol error: the connection is closed and retried.
    size_t maxIncomingMessage = 16 * 1024 * 1024;
    // Server events waiting for the main thread, in bytes (about their JSON size). Beyond it
    // newer ones are dropped and counted: a server that sends faster than the game handles
    // cannot grow the queue or slow the frames. One event always fits.
    size_t maxQueuedIncoming = 1024 * 1024;
    // Extra trusted CA certificates (PEM file) for wss://, on top of the system's.
    std::string caFile;
};

// An Engine.IO v4 / Socket.IO v5 client, WebSocket transport only, root namespace only.
// All network work runs on one background thread; every handler runs on the main thread
// (through MainThread::Post), in arrival order, at most a couple of milliseconds of them a frame.
// Handlers may be added and removed from the main thread at any time. Emit, SetQuery, Connect and
// Disconnect are safe from any thread.
class SocketIOClient {
public:
    using HandlerId = uint64_t;
    // args: the event's arguments, without the event name, as a JSON array.
    using EventHandler = std::function<void(const Json& args)>;
    using AnyHandler = std::function<void(const std::string& event, const Json& args)>;
    // The server's answer to an event sent with an acknowledgement: acked with the answer's
    // arguments, or not (false, null) when the connection was lost before the answer came.
    using AckHandler = std::function<void(bool acked, const Json& args)>;

    explicit SocketIOClient(SocketOptions options);
    // Closes the connection and stops the network thread; never blocks for long.
    ~SocketIOClient();
    SocketIOClient(const SocketIOClient&) = delete;
    SocketIOClient& operator=(const SocketIOClient&) = delete;

    // Opens the connection (and reconnects on its own after drops). Does nothing when open.
    void Connect();
    // Sends the namespace disconnect, closes the WebSocket and stops reconnecting.
    // OnDisconnect handlers get "io client disconnect" if the socket was connected.
    void Disconnect();

    // The state as the network thread sees it now; handlers learn of changes a little later.
    bool IsConnected() const;
    // The socket id of the current connection, empty while not connected.
    std::string Id() const;

    // The query of every handshake from now on, reconnections included.
    void SetQuery(const std::string& key, const std::string& value);
    void RemoveQuery(const std::string& key);

    // args: a JSON array of the arguments (a non-array is sent as the only argument).
    // While down the event waits in the send buffer and goes out, in order, on the next connect.
    void Emit(const std::string& event, Json args);
    // The same, asking the server to acknowledge it; the handler runs once on the main thread.
    void EmitWithAck(const std::string& event, Json args, AckHandler handler);
    // Acknowledgements still awaited.
    size_t PendingAcks() const;

    // A server event. A server event named like a notification below is ignored.
    HandlerId On(const std::string& event, EventHandler handler);
    // Every server event, whether or not it has handlers of its own, and before them (as
    // socket.io's onAny). Notifications, "reconnect" among them, do not come here.
    HandlerId OnAny(AnyHandler handler);
    HandlerId OnConnect(std::function<void()> handler);
    // reason: "io server disconnect", "io client disconnect", "transport close",
    // "transport error", "ping timeout" or "parse error".
    HandlerId OnDisconnect(std::function<void(const std::string& reason)> handler);
    // Connection failures, refusals by the server, dropped oversize events.
    HandlerId OnError(std::function<void(const std::string& message)> handler);
    // After a successful reconnection attempt, before the next OnConnect. The same notification
    // also reaches On("reconnect") handlers with args [attempt].
    HandlerId OnReconnect(std::function<void(int attempt)> handler);
    void Off(HandlerId id);

    // Events never sent: dropped from a full send buffer, or too big for the server.
    uint64_t DroppedCount() const;
    // Server events dropped because the main thread had maxQueuedIncoming waiting.
    uint64_t DroppedIncomingCount() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::net
