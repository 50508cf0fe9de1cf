#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Json.h"

// The Socket.IO client's notification types, numbered as the client numbers them.
enum class SocketEventType { Connect = 0, Disconnect = 1, Error = 4 };

// The socket client as SocketConnection uses it: a manager with one root socket. Every handler
// runs on the main thread.
class ISocketManager {
public:
    using HandlerId = uint64_t;
    using EventHandler = std::function<void(const platform::Json& args)>;
    using AnyHandler = std::function<void(const std::string& event, const platform::Json& args)>;
    // acked: the server answered (args: its answer); false: the connection was lost first.
    using AckHandler = std::function<void(bool acked, const platform::Json& args)>;

    struct Options {
        std::string address;
        // A larger message from the server closes the connection (which is then retried).
        size_t maxIncomingMessage = 1000000;
        // Extra trusted CA certificates (PEM) for wss://, on top of the system's.
        std::string caFile;
        // Reconnection and timeouts keep the client's defaults: 1000 ms growing to 5000 ms,
        // randomisation 0.5, 2147483647 attempts, 20000 ms connect timeout.
    };

    virtual ~ISocketManager() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // The root socket's id; empty while not connected.
    virtual std::string Id() const = 0;
    // The handshake query, applied from the next handshake on.
    virtual void SetQuery(const std::string& key, const std::string& value) = 0;
    virtual void RemoveQuery(const std::string& key) = 0;
    // args: a JSON array of the event's arguments.
    virtual void Emit(const std::string& event, platform::Json args) = 0;
    // The same, asking the server to acknowledge it; the handler runs once on the main thread.
    virtual void EmitWithAck(const std::string& event, platform::Json args, AckHandler handler) = 0;
    virtual HandlerId On(const std::string& event, EventHandler handler) = 0;
    virtual HandlerId On(SocketEventType type, std::function<void()> handler) = 0;
    // Every server event, before the handlers of its name; not the notifications.
    virtual HandlerId OnAny(AnyHandler handler) = 0;
    virtual void Off(HandlerId id) = 0;

    // The real client (platform::net::SocketIOClient), or what a test installed.
    static std::shared_ptr<ISocketManager> Create(const Options& options);
    using Factory = std::function<std::shared_ptr<ISocketManager>(const Options&)>;
    // Tests put a fake network here; an empty factory restores the real client.
    static void SetFactory(Factory factory);
};
