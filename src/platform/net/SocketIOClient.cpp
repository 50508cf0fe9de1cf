/*
 * Passes a socket engine's reports to handlers on the main thread, and the public calls on to the
 * engine. Each report becomes a closure in a byte-limited inbox; a single posted drain runs these
 * in order, within a time budget, and posts itself again while work remains. Handlers are looked
 * up when a closure runs, not when the report arrives. Handlers, inbox and awaited
 * acknowledgements each have their own mutex, and none is held while a handler runs, so handlers
 * may call back into the client. The shared state must already be owned by a shared_ptr when the
 * engine is created, because queued work refers to it weakly.
 */
#include "platform/net/SocketIOClient.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "platform/LogThrottle.h"
#include "platform/MainThread.h"
#include "platform/net/Engine.h"

namespace platform::net {

namespace {
using ConnectFn = std::function<void()>;
using TextFn = std::function<void(const std::string&)>;
using ReconnectFn = std::function<void(int)>;

// The kind decides which alternative of Handler::fn is filled: EventHandler for Event, AnyHandler
// for Any, ConnectFn for Connect, TextFn for both Disconnect and Error, ReconnectFn for Reconnect.
// The dispatching lambdas rely on this pairing, as std::get throws on a mismatch.
enum class Kind { Event, Any, Connect, Disconnect, Error, Reconnect };

// The main thread's share of a frame for server events; the rest waits for the next frame.
constexpr auto kFrameShare = std::chrono::milliseconds(2);

// About the bytes of a value's JSON text, without writing it (strings, keys, a few per number).
size_t ApproxBytes(const Json& root) {
    // For ["ab", 1] this gives 2 for the array, 2 + 3 for the string and 8 for the number: 15.
    size_t bytes = 0;
    // An explicit stack instead of recursion, so deep nesting uses heap and not call stack. The
    // pointers stay valid because the tree is not changed during the walk.
    std::vector<const Json*> todo{&root};
    while (!todo.empty()) {
        const Json* j = todo.back();
        todo.pop_back();
        if (j->is_string()) {
            bytes += j->get_ref<const std::string&>().size() + 3;
        } else if (j->is_object()) {
            for (const auto& [key, value] : j->items()) {
                bytes += key.size() + 4;
                todo.push_back(&value);
            }
        } else if (j->is_array()) {
            bytes += 2;
            for (const auto& value : *j) {
                todo.push_back(&value);
            }
        } else {
            // Numbers, booleans and null all count as a flat 8.
            bytes += 8;
        }
    }
    return bytes;
}

struct Handler {
    Kind kind = Kind::Event;
    std::string event;
    std::variant<SocketIOClient::EventHandler, SocketIOClient::AnyHandler, ConnectFn, TextFn,
                 ReconnectFn>
        fn;
};
}  // namespace

// Handler tables live here; the engine reports on its thread and we hop to the main thread.
// Posted work holds this alive and checks `alive`, so it is harmless after the client is gone.
struct SocketIOClient::Shared : Engine::Sink, std::enable_shared_from_this<Shared> {
    std::shared_ptr<Engine> engine;
    std::atomic<bool> alive{true};
    // Guards handlers and nextId.
    std::mutex mutex;
    std::map<HandlerId, Handler> handlers;  // ordered by id, i.e. by registration
    HandlerId nextId = 1;

    HandlerId Add(Handler h) {
        std::lock_guard lock(mutex);
        // Ids start at 1 and are not reused after Off, so an old id cannot remove a newer handler.
        HandlerId id = nextId++;
        handlers.emplace(id, std::move(h));
        return id;
    }

    // With withAny, the catch-all handlers come first, then the event's own.
    std::vector<HandlerId> Matching(Kind kind, const std::string& event, bool withAny) {
        // Returns ids rather than copies of the handlers, so that Dispatch can check each one
        // again just before calling it.
        std::lock_guard lock(mutex);
        std::vector<HandlerId> out;
        std::vector<HandlerId> named;
        for (auto& [id, h] : handlers) {
            if (withAny && h.kind == Kind::Any) {
                // With On("a") as id 1 and OnAny as id 2, an event "a" gives 2, then 1.
                out.push_back(id);
            } else if (h.kind == kind && (kind != Kind::Event || h.event == event)) {
                named.push_back(id);
            }
        }
        out.insert(out.end(), named.begin(), named.end());
        return out;
    }

    // A handler removed by an earlier one of the same dispatch is not called.
    bool Find(HandlerId id, Handler& out) {
        std::lock_guard lock(mutex);
        auto it = handlers.find(id);
        if (it == handlers.end()) {
            return false;
        }
        // A copy, so the handler can run without the lock and stays valid even if it removes
        // itself with Off.
        out = it->second;
        return true;
    }

    // Everything the engine reports goes through the inbox, in order. Server events and failure
    // notices can be dropped (bytes > 0); connects, disconnects and reconnects always pass.
    struct Incoming {
        std::function<void()> run;
        size_t bytes = 0;
    };
    size_t maxQueued = 0;
    // Guards inbox, inboxBytes, drainPosted, droppedBytes and dropLog. droppedIncoming is atomic
    // because it is also read without this lock.
    std::mutex inboxMutex;
    std::deque<Incoming> inbox;
    // Sum of the bytes of the items still in the inbox; an item is subtracted when it is taken
    // out, before it runs.
    size_t inboxBytes = 0;
    // True while a drain is posted or running, which keeps it to one at a time.
    bool drainPosted = false;
    std::atomic<uint64_t> droppedIncoming{0};
    uint64_t droppedBytes = 0;
    platform::LogThrottle dropLog{1, std::chrono::seconds(1)};
    platform::LogThrottle handlerLog;  // main thread

    template <class Call>
    void Dispatch(Kind kind, std::string event, Call call, bool withAny = false, size_t bytes = 0) {
        // Weak, because the closure is stored in this object's own inbox: a strong pointer there
        // would be a cycle that keeps both alive.
        std::weak_ptr<Shared> weak = weak_from_this();
        auto run = [weak, kind, event = std::move(event), call = std::move(call), withAny] {
            auto self = weak.lock();
            if (!self || !self->alive) {
                return;
            }
            // The list is made when the closure runs, so a handler added after the event arrived
            // but before this point still gets it. One added by a handler during this loop does
            // not.
            for (HandlerId id : self->Matching(kind, event, withAny)) {
                Handler h;
                // Checked again for each handler, since the one before may have destroyed the
                // client or called Off.
                if (!self->alive || !self->Find(id, h)) {
                    continue;
                }
                // One try per handler, so that an exception from one does not keep the event from
                // the rest. An empty std::function also ends up here, as bad_function_call.
                try {
                    call(h);
                } catch (const std::exception& e) {
                    std::string line = self->handlerLog.Pass(
                        "Socket handler failed (" + (event.empty() ? "notification" : event) +
                        "): " + platform::Shorten(e.what(), 300));
                    if (!line.empty()) {
                        Log::Error(line);
                    }
                }
            }
        };
        Queue({std::move(run), bytes});
    }

    // Under inboxMutex: true when the item does not fit; it is then counted as dropped.
    bool Overflows(size_t bytes, std::string& warning) {
        // With a limit of 1048576 and 1000000 bytes waiting, an event of 40000 fits and one of
        // 50000 is refused. An empty inbox takes an event of any size, otherwise one above the
        // limit could never be delivered.
        if (bytes == 0 || inbox.empty() || inboxBytes + bytes <= maxQueued) {
            return false;
        }
        uint64_t n = ++droppedIncoming;
        droppedBytes += bytes;
        // Handed back instead of logged here, so that the callers log after releasing inboxMutex.
        warning =
            dropLog.Pass("Socket.IO: the game is behind the server; dropped " + std::to_string(n) +
                         " network messages (" + std::to_string(droppedBytes) + " bytes) so far");
        return true;
    }

    // Lets the engine ask before it hands over an event. A refusal is already counted as a drop; a
    // yes reserves nothing, and Queue checks the size again.
    bool TakesEvent(size_t bytes) override {
        std::string warning;
        bool overflows = false;
        {
            std::lock_guard lock(inboxMutex);
            overflows = Overflows(bytes, warning);
        }
        if (!warning.empty()) {
            Log::Error(warning);
        }
        return !overflows;
    }

    void Queue(Incoming item) {
        std::string warning;
        {
            std::lock_guard lock(inboxMutex);
            if (!Overflows(item.bytes, warning)) {
                inboxBytes += item.bytes;
                inbox.push_back(std::move(item));
                // Later items ride on the drain already posted.
                if (!drainPosted) {
                    drainPosted = true;
                    PostDrain();
                }
            }
        }
        if (!warning.empty()) {
            Log::Error(warning);
        }
    }

    // Cleared from the main-thread queue without running (MainThread::Clear), the next event
    // posts again.
    struct DrainTicket {
        std::weak_ptr<Shared> owner;
        bool ran = false;
        // If the closure is destroyed without running, drainPosted would stay true and no drain
        // would ever be posted again. Items already waiting stay in the inbox and run with the
        // next drain.
        ~DrainTicket() {
            if (auto self = owner.lock(); self && !ran) {
                std::lock_guard lock(self->inboxMutex);
                self->drainPosted = false;
            }
        }
    };

    void PostDrain() {
        // Shared, so that copies of the closure hold one ticket and its destructor runs once, when
        // the last copy is gone.
        auto ticket = std::make_shared<DrainTicket>();
        ticket->owner = weak_from_this();
        MainThread::Post([ticket] {
            ticket->ran = true;
            if (auto self = ticket->owner.lock()) {
                self->Drain();
            }
        });
    }

    // Main thread: runs what waits, for at most a frame's share; then the next frame goes on.
    void Drain() {
        auto until = std::chrono::steady_clock::now() + kFrameShare;
        for (;;) {
            Incoming item;
            {
                std::lock_guard lock(inboxMutex);
                if (inbox.empty()) {
                    drainPosted = false;
                    return;
                }
                // Taken out under the lock but run after it is released, so the network thread can
                // go on queueing meanwhile.
                item = std::move(inbox.front());
                inbox.pop_front();
                inboxBytes -= item.bytes;
            }
            item.run();
            // Tested after each item, so at least one runs per drain and a slow one is not cut
            // short. With items of 0.7 ms, three run (2.1 ms) and the rest wait.
            if (std::chrono::steady_clock::now() >= until) {
                break;
            }
        }
        // drainPosted stays true across the new post, so a Queue call cannot post a second drain
        // alongside it.
        std::lock_guard lock(inboxMutex);
        if (inbox.empty()) {
            drainPosted = false;
        } else {
            PostDrain();
        }
    }

    void OnConnected(const std::string&) override {
        Dispatch(Kind::Connect, "", [](Handler& h) { std::get<ConnectFn>(h.fn)(); });
    }
    void OnDisconnected(const std::string& reason) override {
        Dispatch(Kind::Disconnect, "", [reason](Handler& h) { std::get<TextFn>(h.fn)(reason); });
        // No answer comes on a lost connection: whoever waits hears so, after the disconnect.
        std::weak_ptr<Shared> weak = weak_from_this();
        Queue({[weak] {
                   auto self = weak.lock();
                   if (!self || !self->alive) {
                       return;
                   }
                   std::map<uint64_t, AckHandler> waiting;
                   {
                       std::lock_guard lock(self->ackMutex);
                       // The swap empties the map in one step under the lock. A handler that calls
                       // EmitWithAck from the loop below adds to the fresh map and is not failed
                       // by this pass.
                       waiting.swap(self->acks);
                   }
                   for (auto& [id, handler] : waiting) {
                       self->RunAck(handler, false, Json());
                   }
               },
               0});
    }
    void OnAck(uint64_t ackId, Json args) override {
        std::weak_ptr<Shared> weak = weak_from_this();
        // Queued with 0 bytes, so an answer is not dropped; losing it would leave its handler
        // waiting until a disconnect.
        Queue({[weak, ackId, args = std::move(args)] {
                   auto self = weak.lock();
                   if (!self || !self->alive) {
                       return;
                   }
                   AckHandler handler;
                   {
                       std::lock_guard lock(self->ackMutex);
                       auto it = self->acks.find(ackId);
                       if (it == self->acks.end()) {
                           return;  // already given up on, or never asked for
                       }
                       handler = std::move(it->second);
                       // Removed before it runs, so a repeated answer with the same id finds
                       // nothing and the handler runs once.
                       self->acks.erase(it);
                   }
                   self->RunAck(handler, true, args);
               },
               0});
    }
    // Called without ackMutex held, so the handler may use EmitWithAck or PendingAcks itself.
    void RunAck(const AckHandler& handler, bool acked, const Json& args) {
        try {
            handler(acked, args);
        } catch (const std::exception& e) {
            std::string line =
                handlerLog.Pass("Socket ack handler failed: " + platform::Shorten(e.what(), 300));
            if (!line.empty()) {
                Log::Error(line);
            }
        }
    }
    // Guards acks and nextAck.
    std::mutex ackMutex;
    std::map<uint64_t, AckHandler> acks;
    // Not reset on a reconnect, so an answer to an old request cannot match a newer one.
    uint64_t nextAck = 0;
    // One per dropped event while a long outage overflows the send buffer: these may be
    // dropped too when the main thread is behind.
    void OnFailure(const std::string& message) override {
        // The message length as the byte count is what makes the notice subject to the inbox
        // limit.
        Dispatch(
            Kind::Error, "", [message](Handler& h) { std::get<TextFn>(h.fn)(message); }, false,
            message.size());
    }
    void OnReconnected(int attempt) override {
        Dispatch(Kind::Reconnect, "",
                 [attempt](Handler& h) { std::get<ReconnectFn>(h.fn)(attempt); });
        // withAny stays false, so each handler matched here is of kind Event and holds an
        // EventHandler. Attempt 3 arrives as [3].
        Dispatch(Kind::Event, "reconnect",
                 [attempt](Handler& h) { std::get<EventHandler>(h.fn)(Json::array({attempt})); });
    }
    void OnEvent(const std::string& name, Json args) override {
        // Measured before args is moved into the closure below.
        size_t bytes = name.size() + ApproxBytes(args);
        Dispatch(
            Kind::Event, name,
            [name, args = std::move(args)](Handler& h) {
                // With withAny true the matches mix both kinds, so the alternative must be chosen
                // for each handler.
                if (h.kind == Kind::Any) {
                    std::get<AnyHandler>(h.fn)(name, args);
                } else {
                    std::get<EventHandler>(h.fn)(args);
                }
            },
            true, bytes);
    }
};

SocketIOClient::SocketIOClient(SocketOptions options) : shared_(std::make_shared<Shared>()) {
    // Read before options is moved into the engine, and set before the engine can report anything.
    shared_->maxQueued = options.maxQueuedIncoming;
    shared_->engine = Engine::Create(std::move(options), shared_);
}

SocketIOClient::~SocketIOClient() {
    // Cleared before the shutdown, so closures still queued do nothing when they run, and
    // acknowledgement handlers still waiting in the map are not called.
    shared_->alive = false;
    shared_->engine->Shutdown();
}

void SocketIOClient::Connect() {
    shared_->engine->Connect();
}
void SocketIOClient::Disconnect() {
    shared_->engine->Disconnect();
}
bool SocketIOClient::IsConnected() const {
    return shared_->engine->IsConnected();
}
std::string SocketIOClient::Id() const {
    return shared_->engine->Id();
}

void SocketIOClient::SetQuery(const std::string& key, const std::string& value) {
    shared_->engine->SetQuery(key, value);
}
void SocketIOClient::RemoveQuery(const std::string& key) {
    shared_->engine->RemoveQuery(key);
}

void SocketIOClient::Emit(const std::string& event, Json args) {
    shared_->engine->Emit(event, std::move(args), std::nullopt);
}

void SocketIOClient::EmitWithAck(const std::string& event, Json args, AckHandler handler) {
    uint64_t id = 0;
    {
        std::lock_guard lock(shared_->ackMutex);
        id = shared_->nextAck++;
        // Registered before the event is emitted, otherwise a fast answer could arrive and find no
        // handler.
        shared_->acks.emplace(id, std::move(handler));
    }
    shared_->engine->Emit(event, std::move(args), id);
}

// Includes answers that have arrived but still wait in the inbox, since an entry is removed only
// when its closure runs.
size_t SocketIOClient::PendingAcks() const {
    std::lock_guard lock(shared_->ackMutex);
    return shared_->acks.size();
}

SocketIOClient::HandlerId SocketIOClient::On(const std::string& event, EventHandler handler) {
    return shared_->Add({Kind::Event, event, std::move(handler)});
}
SocketIOClient::HandlerId SocketIOClient::OnAny(AnyHandler handler) {
    return shared_->Add({Kind::Any, "", std::move(handler)});
}
SocketIOClient::HandlerId SocketIOClient::OnConnect(std::function<void()> handler) {
    // The type named here must be the one OnConnected takes out with std::get; the same holds for
    // the registrations below.
    return shared_->Add({Kind::Connect, "", ConnectFn(std::move(handler))});
}
SocketIOClient::HandlerId SocketIOClient::OnDisconnect(
    std::function<void(const std::string&)> handler) {
    return shared_->Add({Kind::Disconnect, "", TextFn(std::move(handler))});
}
SocketIOClient::HandlerId SocketIOClient::OnError(std::function<void(const std::string&)> handler) {
    return shared_->Add({Kind::Error, "", TextFn(std::move(handler))});
}
SocketIOClient::HandlerId SocketIOClient::OnReconnect(std::function<void(int)> handler) {
    return shared_->Add({Kind::Reconnect, "", ReconnectFn(std::move(handler))});
}

// An unknown id is ignored. Events already queued skip the removed handler too, because Dispatch
// looks it up again before the call.
void SocketIOClient::Off(HandlerId id) {
    std::lock_guard lock(shared_->mutex);
    shared_->handlers.erase(id);
}

// Outgoing events, counted by the engine; DroppedIncomingCount covers the other direction.
uint64_t SocketIOClient::DroppedCount() const {
    return shared_->engine->DroppedCount();
}

}  // namespace platform::net

namespace platform::net {
// Includes failure notices that did not fit, and the events refused by TakesEvent.
uint64_t SocketIOClient::DroppedIncomingCount() const {
    return shared_->droppedIncoming;
}
}  // namespace platform::net
