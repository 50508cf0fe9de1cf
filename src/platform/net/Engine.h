#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "platform/net/SocketIOClient.h"

namespace platform::net {

// The network side of SocketIOClient. It runs on its own thread and reports through a Sink,
// whose methods are called on that thread.
class Engine {
public:
    struct Sink {
        virtual ~Sink() = default;
        virtual void OnConnected(const std::string& id) = 0;
        virtual void OnDisconnected(const std::string& reason) = 0;
        virtual void OnFailure(const std::string& message) = 0;
        virtual void OnReconnected(int attempt) = 0;
        virtual void OnEvent(const std::string& name, Json args) = 0;
        // The server acknowledged the event emitted with this ack id.
        virtual void OnAck(uint64_t /*ackId*/, Json /*args*/) {}
        // Asked before an event frame of this many bytes is decoded: false when the app is too
        // far behind to take it, and the sink has counted it as dropped.
        virtual bool TakesEvent(size_t /*bytes*/) { return true; }
    };

    static std::shared_ptr<Engine> Create(SocketOptions options, std::weak_ptr<Sink> sink);
    virtual ~Engine() = default;

    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // Stops the thread; returns within a bounded time.
    virtual void Shutdown() = 0;
    virtual void Emit(const std::string& event, Json args, std::optional<uint64_t> ackId) = 0;
    virtual void SetQuery(const std::string& key, const std::string& value) = 0;
    virtual void RemoveQuery(const std::string& key) = 0;
    virtual bool IsConnected() const = 0;
    virtual std::string Id() const = 0;
    virtual uint64_t DroppedCount() const = 0;
};

}  // namespace platform::net
