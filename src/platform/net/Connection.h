#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/LogThrottle.h"
#include "platform/net/Backoff.h"
#include "platform/net/Engine.h"
#include "platform/net/PacketCodec.h"
#include "platform/net/Url.h"

namespace platform::net {

// What a Connection needs of the machinery under it: one WebSocket at a time and three timers.
// The desktop drives it on its network thread (Boost.Beast), the browser on its main thread
// (the page's WebSocket). Every call into the Connection happens on that one thread.
class Link {
public:
    enum class Timer { Connect, Ping, Reconnect };
    virtual ~Link() = default;
    // Opens a WebSocket to resource (path and query) on the Connection's endpoint. Its frames
    // come back through Connection::OnFrame, its failures through OnOpenFailed and OnBroken,
    // all tagged with gen (the Connection ignores those of a replaced socket).
    virtual void Open(uint64_t gen, std::string resource) = 0;
    // Queued in order; urgent frames (pongs) go before queued ones.
    virtual void Send(std::string text, bool isEvent, bool urgent) = 0;
    // graceful: what is queued goes out, then the close frame; else the socket closes at once.
    virtual void Close(bool graceful) = 0;
    // Event frames not yet written, in order, removed from the queue.
    virtual std::vector<std::string> TakeUnsentEvents() { return {}; }
    // Calls Connection::OnTimer(timer, gen) after ms, replacing that timer's earlier wait.
    virtual void StartTimer(Timer timer, int ms, uint64_t gen) = 0;
    virtual void CancelTimer(Timer timer) = 0;
};

// The Socket.IO client's connection, whatever carries it: the handshake and its open packet,
// the ping deadline, reconnection with backoff, the session query, the send buffer and the bound
// on what the server sends.
class Connection {
public:
    Connection(SocketOptions options, std::weak_ptr<Engine::Sink> sink, Link& link);

    const SocketOptions& Options() const { return options_; }
    const Endpoint& Target() const { return endpoint_; }

    // On the link's thread.
    void Connect();
    void Disconnect();
    // Stops reconnecting for good (the engine is going away).
    void Shutdown();
    void Emit(const std::string& event, const Json& args,
              std::optional<uint64_t> ackId = std::nullopt);
    void OnFrame(uint64_t gen, bool text, const std::string& message);
    void OnOpenFailed(uint64_t gen, const std::string& why);
    // The socket failed after it opened. closed: the peer closed it; tooBig: its message was
    // over maxIncomingMessage.
    void OnBroken(uint64_t gen, const std::string& why, bool closed, bool tooBig);
    void OnTimer(Link::Timer timer, uint64_t gen);
    // Whether gen is the socket the Connection waits for (a slow name look-up may not be).
    bool IsCurrent(uint64_t gen) const { return gen == generation_; }

    // From any thread.
    void SetQuery(const std::string& key, const std::string& value);
    void RemoveQuery(const std::string& key);
    bool IsConnected() const { return connected_; }
    std::string Id() const;
    uint64_t DroppedCount() const { return dropped_; }

private:
    enum class State { Idle, Connecting, Open, Connected, Waiting };
    using Clock = std::chrono::steady_clock;

    void StartAttempt();
    void AttemptFailed(const std::string& why);
    void ScheduleReconnect();
    void OnOpen(const std::string& text);
    void OnPing();
    void ArmPingDeadline();
    void PingExpired();
    void OnSocketPacket(SocketPacket& p);
    void OnConnected(const Json& data);
    void OnEvent(Json& data);
    void Enqueue(std::string frame);
    void SendEvent(std::string frame);
    void Buffer(std::string frame, bool front);
    void Drop(const std::string& line);
    void DropLink(bool graceful);
    void ConnectionLost(const std::string& reason);
    void SetDisconnected();
    void ProtocolError(const char* kind, const std::string& line);
    template <class F>
    void Report(F&& f) {
        if (auto sink = sink_.lock()) {
            f(*sink);
        }
    }

    SocketOptions options_;
    std::weak_ptr<Engine::Sink> sink_;
    Link& link_;
    Endpoint endpoint_;
    std::string urlError_;

    mutable std::mutex queryMutex_;
    QueryList query_;
    mutable std::mutex idMutex_;
    std::string id_;
    std::atomic<bool> connected_{false};
    std::atomic<uint64_t> dropped_{0};

    // The link's thread only from here on.
    State state_ = State::Idle;
    bool linkOpen_ = false;
    bool wantOpen_ = false;
    bool shutDown_ = false;
    uint64_t generation_ = 0;
    int64_t attempt_ = 0;
    int failedInARow_ = 0;
    Backoff backoff_;
    std::mt19937_64 rng_;
    OpenInfo open_;
    Clock::time_point pingDeadline_{};
    int skipAttachments_ = 0;
    std::map<std::string, LogThrottle> protocolLogs_;
    std::deque<std::string> offline_;
    size_t offlineBytes_ = 0;
};

}  // namespace platform::net
