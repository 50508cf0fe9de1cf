/*
 * Runs a Socket.IO client connection as a state machine over a Link. StartAttempt opens the link,
 * the server's open packet moves Connecting to Open, and its namespace connect moves Open to
 * Connected. Failures during the handshake go through AttemptFailed and later losses through
 * ConnectionLost; both may lead to ScheduleReconnect, which waits and starts again. Events go to
 * the link while connected and into a bounded buffer otherwise. The query and the id have their
 * own mutexes, but state_, the buffer and the retry counters are used without a lock, so the calls
 * that touch them must not run at the same time.
 */
#include "platform/net/Connection.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/net/LogQuote.h"

namespace platform::net {

namespace {

using std::chrono::milliseconds;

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
        // The distance includes the opening quote, so the longest name shown has 79 bytes.
        return "?";
    }
    return frame.substr(start + 1, end - start - 1);
}

}  // namespace

Connection::Connection(SocketOptions options, std::weak_ptr<Engine::Sink> sink, Link& link)
    : options_(std::move(options)),
      sink_(std::move(sink)),
      link_(link),
      backoff_(options_.reconnectionDelay, options_.reconnectionDelayMax,
               options_.randomizationFactor),
      rng_(std::random_device{}()) {
    // A bad URL does not throw here. The text is kept and each Connect() from Idle reports it
    // instead of opening a link.
    std::string error;
    if (auto e = ParseUrl(options_.url, error)) {
        endpoint_ = *e;
    } else {
        urlError_ = error;
    }
}

// ---- Connecting -----------------------------------------------------------------------------

void Connection::Connect() {
    // Waiting is not Idle, so a call during a reconnect delay neither shortens the delay nor
    // resets the attempt count.
    if (state_ != State::Idle || shutDown_) {
        return;
    }
    if (!urlError_.empty()) {
        Log::Error("Socket.IO: " + urlError_);
        Report([&](Engine::Sink& s) { s.OnFailure(urlError_); });
        return;
    }
    wantOpen_ = true;
    failedInARow_ = 0;
    attempt_ = 0;
    backoff_.Reset();
    StartAttempt();
}

void Connection::StartAttempt() {
    // Link callbacks and timers carry the generation they were started under. Raising it makes
    // late ones from an earlier attempt fail the comparison in their handlers, so they cannot
    // disturb this one.
    ++generation_;
    state_ = State::Connecting;
    // This timer covers the whole handshake, the open packet and the namespace connect;
    // OnConnected cancels it. A timeout of 0 or less becomes 1 ms.
    link_.StartTimer(Link::Timer::Connect, std::max(1, options_.timeout), generation_);
    std::string resource;
    {
        // The query can be changed from other threads. It is read once per attempt, so a change
        // during a connection shows only in the next handshake.
        std::lock_guard lock(queryMutex_);
        resource = HandshakeTarget(endpoint_, query_);
    }
    linkOpen_ = true;
    link_.Open(generation_, std::move(resource));
}

void Connection::OnOpenFailed(uint64_t gen, const std::string& why) {
    if (gen == generation_) {
        AttemptFailed(why);
    }
}

void Connection::OnBroken(uint64_t gen, const std::string& why, bool closed, bool tooBig) {
    if (gen != generation_) {
        return;
    }
    if (tooBig) {
        Log::Error("Socket.IO: a message from the server is over " +
                   std::to_string(options_.maxIncomingMessage) + " bytes; reconnecting");
    }
    if (state_ == State::Connecting || state_ == State::Open) {
        return AttemptFailed("connection lost during handshake: " + why);
    }
    // An oversized message counts as a transport error even when the link also reports a close.
    ConnectionLost(closed && !tooBig ? "transport close" : "transport error");
}

void Connection::OnTimer(Link::Timer timer, uint64_t gen) {
    if (gen != generation_) {
        return;
    }
    switch (timer) {
        case Link::Timer::Connect:
            return AttemptFailed("timeout");
        case Link::Timer::Ping:
            return PingExpired();
        case Link::Timer::Reconnect:
            // Disconnect() clears wantOpen_, so a timer that still fires after it starts nothing.
            if (wantOpen_ && state_ == State::Waiting) {
                StartAttempt();
            }
            return;
    }
}

void Connection::AttemptFailed(const std::string& why) {
    // Dropping the link first raises the generation, so the failed attempt's own timeout or break
    // cannot be counted as a second failure.
    DropLink(false);
    std::string message = "Socket.IO connection to " + options_.url + " failed: " + why;
    // Without a server the game retries every few seconds for as long as it runs: the first
    // failure of a streak is an error, the rest are ordinary lines.
    if (failedInARow_++ == 0) {
        Log::Error(message);
    } else {
        Log::Info(message);
    }
    Report([&](Engine::Sink& s) { s.OnFailure(message); });
    if (!options_.reconnection || !wantOpen_ || shutDown_) {
        state_ = State::Idle;
        return;
    }
    ScheduleReconnect();
}

void Connection::ScheduleReconnect() {
    // attempt_ counts retries, not the first try. With reconnectionAttempts at 3, three calls
    // schedule a wait (0, 1, 2) and the fourth finds 3 and gives up, so Connect() leads to at most
    // four tries in a row without an open packet. With 0 the first failure is final.
    if (attempt_ >= static_cast<int64_t>(options_.reconnectionAttempts)) {
        Log::Error("Socket.IO: giving up after " + std::to_string(attempt_) + " attempts");
        Report([](Engine::Sink& s) { s.OnFailure("reconnect failed"); });
        state_ = State::Idle;
        wantOpen_ = false;
        return;
    }
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // With a delay of 1000 ms, a randomization factor of 0.5 and a draw of 0.5, the base moves by
    // 250 and the result is 1250 ms; the same draw next time gives 2500, until the maximum caps
    // it.
    int delay = backoff_.Next(draw(rng_));
    ++attempt_;
    state_ = State::Waiting;
    link_.StartTimer(Link::Timer::Reconnect, delay, ++generation_);
}

// ---- Receiving ------------------------------------------------------------------------------

void Connection::OnFrame(uint64_t gen, bool text, const std::string& message) {
    if (gen != generation_) {
        return;
    }
    // Attachments come as binary frames or as text starting with 'b'. After a packet announcing
    // two of them, the next two such frames are dropped silently and a third is logged as
    // unannounced.
    if (!text || message.starts_with('b')) {
        if (skipAttachments_ > 0) {
            --skipAttachments_;
        } else {
            ProtocolError("binary", "Socket.IO: ignored a binary frame that no packet announced");
        }
        return;
    }
    if (skipAttachments_ > 0) {
        // A text packet where an attachment was due: the binary event is abandoned.
        ProtocolError("binary", "Socket.IO: binary event ended early");
        skipAttachments_ = 0;
    }
    // "42" is an engine message holding a socket event, so this test can be made on the raw text
    // before any JSON is parsed.
    if (state_ == State::Connected && message.starts_with("42")) {
        // An event the app has no room for is not worth decoding.
        bool takes = true;
        Report([&](Engine::Sink& s) { takes = s.TakesEvent(message.size()); });
        if (!takes) {
            return;
        }
    }
    DecodeResult decoded = DecodePacket(message);
    if (!decoded.packet) {
        // The frame's start, enough to tell which event it was, with any token hidden.
        ProtocolError("malformed", "Socket.IO: ignored a malformed frame (" + decoded.error +
                                       "): " + QuoteForLog(message, kFrameShown));
        // While connecting, the handshake itself is what arrived broken, so the attempt ends at
        // once instead of waiting for the timeout. In later states a malformed frame is only
        // skipped.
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

void Connection::OnOpen(const std::string& text) {
    // A second open packet would replace the limits in use and send another namespace connect, so
    // it is accepted once per attempt.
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
    // The failure streak ends at the open packet, not at the namespace connect, so a failure after
    // this point is logged as an error again.
    failedInARow_ = 0;
    skipAttachments_ = 0;
    ArmPingDeadline();
    // A positive count means that this link came from a retry. It must be reported before the
    // reset below, and it reaches the sink ahead of OnConnected. The clamp keeps the 64-bit count
    // within int.
    if (attempt_ > 0) {
        int attempt = static_cast<int>(std::min<int64_t>(attempt_, 2147483647));
        Report([attempt](Engine::Sink& s) { s.OnReconnected(attempt); });
    }
    attempt_ = 0;
    backoff_.Reset();
    link_.Send(EncodeConnect(), false, false);
}

void Connection::OnPing() {
    if (state_ != State::Open && state_ != State::Connected) {
        return;
    }
    link_.Send(EncodePong(), false, true);
    ArmPingDeadline();
}

void Connection::ArmPingDeadline() {
    // The server pings, and the client only watches for silence. An interval of 25000 and a
    // timeout of 20000 allow 45000 ms from the open packet or the last ping. The deadline is also
    // kept as a clock value so that Enqueue can test it without relying on the timer.
    const int wait = open_.pingInterval + open_.pingTimeout;
    pingDeadline_ = Clock::now() + milliseconds(wait);
    link_.StartTimer(Link::Timer::Ping, wait, generation_);
}

void Connection::PingExpired() {
    Log::Error("Socket.IO: no ping from the server for " +
               std::to_string(open_.pingInterval + open_.pingTimeout) + " ms");
    // In Open the app has not been told of a connection yet, so this counts as a failed attempt
    // and not as a disconnect.
    if (state_ == State::Open) {
        return AttemptFailed("ping timeout");
    }
    ConnectionLost("ping timeout");
}

void Connection::OnSocketPacket(SocketPacket& p) {
    if (p.nsp != "/") {
        ProtocolError("namespace", "Socket.IO: ignored a packet for namespace " +
                                       QuoteForLog(p.nsp, kNameShown));
        return;
    }
    switch (p.type) {
        case SocketType::Connect:
            return OnConnected(p.data);
        case SocketType::ConnectError: {
            // The reason may be an object with a "message" string or a bare string; anything else
            // becomes "refused".
            std::string message =
                p.data.is_object() && p.data.contains("message") && p.data["message"].is_string()
                    ? p.data["message"].get<std::string>()
                : p.data.is_string() ? p.data.get<std::string>()
                                     : "refused";
            message = QuoteForLog(message, kFrameShown);
            Log::Error("Socket.IO: the server refused the connection: " + message);
            // As the JS client: a refusal is final until the app connects again.
            wantOpen_ = false;
            DropLink(true);
            state_ = State::Idle;
            Report([message](Engine::Sink& s) { s.OnFailure("connect refused: " + message); });
            return;
        }
        case SocketType::Disconnect:
            // Cleared before ConnectionLost, which would otherwise schedule a reconnect. After a
            // disconnect by the server, the app has to call Connect() again.
            wantOpen_ = false;
            return ConnectionLost("io server disconnect");
        case SocketType::Event:
            return OnEvent(p.data);
        case SocketType::BinaryEvent:
        case SocketType::BinaryAck:
            // OnFrame counts this down as the attachments arrive, so they are not taken for stray
            // binary frames.
            skipAttachments_ = p.attachments;
            ProtocolError("binary", "Socket.IO: skipped a binary packet with " +
                                        std::to_string(p.attachments) + " attachments");
            return;
        case SocketType::Ack:
            if (state_ == State::Connected && p.ackId) {
                Report([&](Engine::Sink& s) { s.OnAck(*p.ackId, std::move(p.data)); });
            }
            return;
    }
}

void Connection::OnConnected(const Json& data) {
    // Only the first connect of a handshake counts; a repeat while Connected must not change the
    // id or report the connection again.
    if (state_ != State::Open) {
        return;
    }
    // Stays empty when the server sends no string "sid"; the connection is still accepted.
    std::string id;
    if (data.is_object() && data.contains("sid") && data["sid"].is_string()) {
        id = data["sid"].get<std::string>();
    }
    // The generation stays the same from here on, so a Connect timer left running would pass the
    // check in OnTimer and tear down a working connection.
    link_.CancelTimer(Link::Timer::Connect);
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
        // Buffered frames meet this server's maxPayload only now, so one that fitted the buffer
        // can still be dropped here.
        SendEvent(std::move(frame));
    }
    Report([id](Engine::Sink& s) { s.OnConnected(id); });
}

void Connection::OnEvent(Json& data) {
    if (state_ != State::Connected || !data.is_array() || data.empty()) {
        return;
    }
    // A name that is not a string is passed on as its JSON text, so 7 becomes "7".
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
    // The sink gets only the arguments: ["chat","hi"] arrives as name chat with ["hi"].
    data.erase(data.begin());
    Report([&](Engine::Sink& s) { s.OnEvent(name, std::move(data)); });
}

// ---- Sending --------------------------------------------------------------------------------

void Connection::Emit(const std::string& event, const Json& args, std::optional<uint64_t> ackId) {
    Enqueue(EncodeEvent(event, args, ackId));
}

void Connection::Enqueue(std::string frame) {
    if (state_ == State::Connected && Clock::now() >= pingDeadline_) {
        // Timers may run late (a suspended machine); a stale link is not worth writing to.
        PingExpired();
    }
    // Tested again because PingExpired leaves Connected; the frame then falls through to the
    // buffer and waits for the next connection.
    if (state_ == State::Connected) {
        return SendEvent(std::move(frame));
    }
    Buffer(std::move(frame), false);
}

void Connection::SendEvent(std::string frame) {
    if (frame.size() > open_.maxPayload) {
        Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
             std::to_string(frame.size()) + " bytes, over the server's limit of " +
             std::to_string(open_.maxPayload));
        return;
    }
    link_.Send(std::move(frame), true, false);
}

void Connection::Buffer(std::string frame, bool front) {
    // Refused up front, because otherwise the loop below would empty the whole buffer and then
    // drop this frame too.
    if (frame.size() > options_.sendBufferBytes) {
        return Drop("Socket.IO: dropped event \"" + EventNameOf(frame) + "\" of " +
                    std::to_string(frame.size()) + " bytes, bigger than the send buffer");
    }
    // offlineBytes_ must stay equal to the summed sizes of the frames in offline_. The loop below
    // relies on it: with the buffer empty both counts are 0, so front() is never called on an
    // empty queue.
    offlineBytes_ += frame.size();
    if (front) {
        offline_.push_front(std::move(frame));
    } else {
        offline_.push_back(std::move(frame));
    }
    while (offline_.size() > options_.sendBufferLimit || offlineBytes_ > options_.sendBufferBytes) {
        // The oldest goes: what happened last matters most when the link comes back.
        std::string& old = offline_.front();
        offlineBytes_ -= old.size();
        // Copied before the pop, since old refers into the queue.
        std::string name = EventNameOf(old);
        offline_.pop_front();
        Drop("Socket.IO: send buffer full, dropped event \"" + name + "\"");
    }
}

void Connection::Drop(const std::string& line) {
    // Logs drops 1 to 10, then 1000, 2000 and so on. The sink hears of each one.
    uint64_t n = ++dropped_;
    // One line per drop would flood the log while a long outage fills the buffer.
    if (n <= 10 || n % 1000 == 0) {
        Log::Error(line + " (" + std::to_string(n) + " dropped so far)");
    }
    Report([line](Engine::Sink& s) { s.OnFailure(line); });
}

// ---- Closing --------------------------------------------------------------------------------

// Events not yet written go back to the send buffer for the next connection.
void Connection::DropLink(bool graceful) {
    // Raised even when no link is open, so that timers and callbacks already on their way are
    // ignored.
    ++generation_;
    link_.CancelTimer(Link::Timer::Connect);
    link_.CancelTimer(Link::Timer::Ping);
    // Makes a repeated call harmless: the unsent events are taken back and the link closed once
    // per Open.
    if (!linkOpen_) {
        return;
    }
    linkOpen_ = false;
    auto unsent = link_.TakeUnsentEvents();
    // Walked backwards because each frame goes to the front: a, b, c are pushed as c, b, a and end
    // up in their old order, ahead of anything already buffered.
    for (auto it = unsent.rbegin(); it != unsent.rend(); ++it) {
        Buffer(std::move(*it), true);
    }
    link_.Close(graceful);
}

void Connection::ConnectionLost(const std::string& reason) {
    // Read before the state changes; the sink hears OnDisconnected only if it could have heard
    // OnConnected.
    bool wasConnected = state_ == State::Connected;
    DropLink(false);
    SetDisconnected();
    if (wasConnected) {
        Log::Info("Socket.IO: disconnected (" + reason + ")");
        Report([reason](Engine::Sink& s) { s.OnDisconnected(reason); });
    }
    if (!options_.reconnection || !wantOpen_ || shutDown_) {
        state_ = State::Idle;
        return;
    }
    // A loss starts a new round of retries, with the shortest base delay and the full number of
    // attempts.
    attempt_ = 0;
    backoff_.Reset();
    ScheduleReconnect();
}

void Connection::Disconnect() {
    wantOpen_ = false;
    // DropLink leaves this timer alone, so it is cancelled here.
    link_.CancelTimer(Link::Timer::Reconnect);
    bool wasConnected = state_ == State::Connected;
    if (wasConnected) {
        // Queued events go out before the namespace disconnect and the close.
        link_.Send(EncodeDisconnect(), false, false);
        // Repeats DropLink's steps except for taking back the unsent events. Those stay with the
        // link, to be written before it closes; using DropLink here would move them to the buffer
        // instead.
        ++generation_;
        link_.CancelTimer(Link::Timer::Connect);
        link_.CancelTimer(Link::Timer::Ping);
        linkOpen_ = false;
        link_.Close(true);
    } else {
        DropLink(false);
    }
    SetDisconnected();
    state_ = State::Idle;
    if (wasConnected) {
        Report([](Engine::Sink& s) { s.OnDisconnected("io client disconnect"); });
    }
}

void Connection::Shutdown() {
    Disconnect();
    // Final: Connect() returns early from now on, whereas after a plain Disconnect() it can open a
    // new connection.
    shutDown_ = true;
}

void Connection::SetDisconnected() {
    connected_ = false;
    std::lock_guard lock(idMutex_);
    id_.clear();
}

// Lines a broken or hostile server can cause once per frame: a few of each kind, then one a
// second.
void Connection::ProtocolError(const char* kind, const std::string& line) {
    // Each kind has its own limiter, so a flood of one does not hide the others. An empty result
    // means that this line is held back.
    std::string shown = protocolLogs_[kind].Pass(line);
    if (!shown.empty()) {
        Log::Error(shown);
    }
}

// ---- Any thread -----------------------------------------------------------------------------

void Connection::SetQuery(const std::string& key, const std::string& value) {
    std::lock_guard lock(queryMutex_);
    // An existing key keeps its place in the list, and a new one goes to the end.
    for (auto& kv : query_) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    query_.emplace_back(key, value);
}

void Connection::RemoveQuery(const std::string& key) {
    std::lock_guard lock(queryMutex_);
    std::erase_if(query_, [&](const auto& kv) { return kv.first == key; });
}

std::string Connection::Id() const {
    // Returns a copy made under the lock, as a connect or disconnect may change id_ meanwhile. It
    // is empty after a disconnect.
    std::lock_guard lock(idMutex_);
    return id_;
}

}  // namespace platform::net
