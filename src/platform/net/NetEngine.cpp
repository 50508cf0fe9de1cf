// The desktop's network side: one io_context on one thread, the Connection on one strand,
// WebSockets through Boost.Beast.
#include "platform/net/Transport.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/MainThread.h"
#include "platform/net/Connection.h"
#include "platform/net/Engine.h"

namespace platform::net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using std::chrono::milliseconds;

namespace {

// How long shutdown waits for the close handshake before it drops the connection.
constexpr auto kShutdownGrace = milliseconds(500);
// Emitted events go to the network thread once per frame, or sooner when this many wait.
constexpr size_t kHandOverEvents = 256;

// Calls from the app and work on the network meet at strand_: Connect, Disconnect, Shutdown and
// emitted events are posted there, and the Link methods, timers and transport callbacks run there.
// So connection_, transport_ and timers_ need no lock of their own. Handlers capture a bare this,
// which holds because the destructor joins the thread before the members go.
class NetEngine : public Engine, public Link, public std::enable_shared_from_this<NetEngine> {
public:
    NetEngine(SocketOptions options, std::weak_ptr<Sink> sink)
        : strand_(asio::make_strand(ioc_)),
          work_(asio::make_work_guard(ioc_)),
          timers_{asio::steady_timer(strand_), asio::steady_timer(strand_),
                  asio::steady_timer(strand_)},
          connection_(std::move(options), std::move(sink), *this) {
        // Built before the thread starts, so the network thread reads tls_ without a lock. A null
        // tls_ is what later selects the plain transport.
        if (connection_.Target().tls) {
            tls_ = MakeTlsContext(connection_.Options().caFile);
        }
        // Started in the body rather than the initializer list, because the thread uses
        // stopMutex_, stopCv_ and stopped_, which are declared after thread_. run() returns once
        // work_ is reset and nothing is pending, or after stop().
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
        // shutDown_ is tested when the handler runs, not when it is posted, so a Connect still
        // queued when Shutdown begins opens nothing.
        asio::post(strand_, [this] {
            if (!shutDown_) {
                connection_.Connect();
            }
        });
    }

    void Disconnect() override {
        HandOverEvents();
        asio::post(strand_, [this] { connection_.Disconnect(); });
    }

    void Shutdown() override {
        // One caller gets past the exchange; the destructor's call after an explicit Shutdown ends
        // here.
        if (shutDown_.exchange(true)) {
            return;
        }
        MainThread::RemoveHandOver(handOverId_);
        // The last events are posted ahead of the shutdown handler, so the Connection gets them
        // before it is told to stop.
        HandOverEvents();
        asio::post(strand_, [this] {
            connection_.Shutdown();
            // The thread ends once the close handshake is done.
            work_.reset();
        });
        {
            std::unique_lock lock(stopMutex_);
            // The predicate also covers a thread that finished before this wait began, when the
            // notification has already gone by.
            stopCv_.wait_for(lock, kShutdownGrace, [this] { return stopped_; });
        }
        // Ends run() when the grace ran out with work still pending; handlers left in the queue
        // are then destroyed without running. If run() has already returned, this changes nothing.
        ioc_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Waking the network thread costs more than the rest of a report, so events wait in the
    // outbox for the frame's hand-over; encoding happens on the network thread.
    void Emit(const std::string& event, Json args, std::optional<uint64_t> ackId) override {
        bool full = false;
        {
            std::lock_guard lock(outboxMutex_);
            outbox_.push_back({event, std::move(args), ackId});
            full = outbox_.size() >= kHandOverEvents;
        }
        // Acted on after the lock is released, since HandOverEvents takes the same non-recursive
        // mutex.
        if (full) {
            HandOverEvents();
        }
    }

    // Runs on the caller's thread, as the Connection guards its query with a mutex. It is
    // therefore not ordered with a Connect still queued on the strand.
    void SetQuery(const std::string& key, const std::string& value) override {
        connection_.SetQuery(key, value);
    }
    void RemoveQuery(const std::string& key) override { connection_.RemoveQuery(key); }
    bool IsConnected() const override { return connection_.IsConnected(); }
    std::string Id() const override { return connection_.Id(); }
    uint64_t DroppedCount() const override { return connection_.DroppedCount(); }

    // ---- Link (on the strand) ---------------------------------------------------------------

    void Open(uint64_t gen, std::string resource) override {
        const Endpoint& endpoint = connection_.Target();
        Transport::Target target;
        target.host = endpoint.host;
        target.port = endpoint.port;
        target.resource = std::move(resource);
        target.handshakeTimeoutMs = std::max(1, connection_.Options().timeout);
        // The error code tells a numeric address from a host name: an address needs no look-up and
        // opens at once, a name goes through Resolve.
        boost::system::error_code ec;
        auto address = asio::ip::make_address(endpoint.host, ec);
        if (!ec) {
            target.endpoints.emplace_back(address,
                                          static_cast<unsigned short>(std::stoi(endpoint.port)));
            return OpenTransport(gen, std::move(target));
        }
        Resolve(gen, std::move(target));
    }

    void Send(std::string text, bool isEvent, bool urgent) override {
        if (transport_) {
            transport_->Send(std::move(text), isEvent, urgent);
        }
    }

    void Close(bool graceful) override {
        if (!transport_) {
            return;
        }
        if (graceful) {
            transport_->Close();
        } else {
            transport_->Abort();
        }
        // From here Send discards its text and TakeUnsentEvents returns an empty list, so unsent
        // events have to be taken before Close.
        transport_.reset();
    }

    std::vector<std::string> TakeUnsentEvents() override {
        return transport_ ? transport_->TakeUnsentEvents() : std::vector<std::string>{};
    }

    void StartTimer(Timer timer, int ms, uint64_t gen) override {
        // The enum value is the index (Connect 0, Ping 1, Reconnect 2), so a new Timer needs
        // another element in timers_.
        auto& t = timers_[static_cast<size_t>(timer)];
        // Setting the expiry cancels a wait still pending; its handler then runs with an error and
        // returns without calling OnTimer.
        t.expires_after(milliseconds(ms));
        t.async_wait([this, timer, gen](error_code ec) {
            if (!ec) {
                connection_.OnTimer(timer, gen);
            }
        });
    }

    void CancelTimer(Timer timer) override { timers_[static_cast<size_t>(timer)].cancel(); }

private:
    // Name look-ups block, so they run on a thread of their own that nothing waits for.
    void Resolve(uint64_t gen, Transport::Target target) {
        // Weak, so that a slow look-up does not keep the engine alive.
        std::weak_ptr<NetEngine> weak = weak_from_this();
        std::thread([weak, gen, target = std::move(target)]() mutable {
            target.endpoints = LookUp(target.host, target.port);
            auto self = weak.lock();
            if (!self || self->shutDown_) {
                return;
            }
            // The handler gets a bare pointer: a shared_ptr in it could be the last one, and the
            // destructor would then run on the network thread and try to join itself.
            NetEngine* engine = self.get();
            asio::post(engine->strand_, [engine, gen, target = std::move(target)]() mutable {
                // The Connection may have moved on to another attempt during the look-up; a stale
                // result must not replace that attempt's transport_.
                if (!engine->connection_.IsCurrent(gen)) {
                    return;
                }
                if (target.endpoints.empty()) {
                    return engine->connection_.OnOpenFailed(gen, "cannot resolve " + target.host);
                }
                engine->OpenTransport(gen, std::move(target));
            });
        }).detach();
    }

    void OpenTransport(uint64_t gen, Transport::Target target) {
        const size_t maxMessage = connection_.Options().maxIncomingMessage;
        transport_ = tls_ ? MakeTlsTransport(strand_, *tls_, maxMessage)
                          : MakePlainTransport(strand_, maxMessage);
        // The callbacks are set before Start and carry gen, by which the Connection ignores
        // reports from a replaced socket.
        transport_->onMessage = [this, gen](bool text, std::string message) {
            connection_.OnFrame(gen, text, message);
        };
        transport_->onError = [this, gen](error_code ec, bool closed, bool tooBig) {
            connection_.OnBroken(gen, ec.message(), closed, tooBig);
        };
        transport_->Start(std::move(target), [this, gen](error_code ec, const char* stage) {
            if (ec) {
                // Close may have reset transport_ before this callback runs, hence the check.
                std::string detail = transport_ ? transport_->FailureDetail() : std::string();
                connection_.OnOpenFailed(gen, std::string(stage) + " failed: " + ec.message() +
                                                  (detail.empty() ? "" : " (" + detail + ")"));
            }
        });
    }

    void HandOverEvents() {
        // Posted under the lock: batches from two threads reach the strand in outbox order.
        std::lock_guard lock(outboxMutex_);
        // Without this, every idle frame would wake the network thread for an empty batch.
        if (outbox_.empty()) {
            return;
        }
        asio::post(strand_, [this, batch = std::move(outbox_)] {
            for (const Outgoing& e : batch) {
                connection_.Emit(e.event, e.args, e.ackId);
            }
        });
        outbox_.clear();
        // The move took the storage along; this gives the next batch room for 256 events in one
        // allocation.
        outbox_.reserve(kHandOverEvents);
    }

    // Declared before the io_context: connections still pending in it may refer to it.
    std::unique_ptr<asio::ssl::context> tls_;
    // Strand, work guard and timers are built on the io_context, so it is declared before them and
    // destroyed after them.
    asio::io_context ioc_;
    Strand strand_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    asio::steady_timer timers_[3];
    Connection connection_;
    std::shared_ptr<Transport> transport_;
    std::thread thread_;
    std::atomic<bool> shutDown_{false};
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopped_ = false;

    struct Outgoing {
        std::string event;
        Json args;
        std::optional<uint64_t> ackId;
    };
    std::mutex outboxMutex_;
    // Guarded by outboxMutex_; Emit fills it from the caller's thread.
    std::vector<Outgoing> outbox_;
    MainThread::HandOverId handOverId_ = 0;
};

}  // namespace

std::shared_ptr<Engine> Engine::Create(SocketOptions options, std::weak_ptr<Sink> sink) {
    // Resolve depends on shared ownership: without it weak_from_this() would be empty and every
    // look-up result would be discarded.
    return std::make_shared<NetEngine>(std::move(options), std::move(sink));
}

}  // namespace platform::net
