// The studio backend under load from our own Socket.IO client: many players on one event loop
// (one io_context, one thread), each a Connection of src/platform/net over a Beast WebSocket,
// playing a scripted session: "init_session", "log" at a set rate with acknowledgements (the
// game's LogOutbox: ids, resend after a reconnect), a leaderboard read now and then, and a
// "game_session" at the end. Prints one JSON line of figures.
//
//   backend_load --url URL [--url URL ...] [--clients N] [--seconds S] [--log-rate PER_S]
//                [--board-every S] [--ramp PER_S] [--run ID] [--drain S]
// Clients are spread over the URLs in turn. --log-rate is per client; --ramp bounds how many
// connect per second. Each log carries "run": ID, so the events of a run can be counted in
// PostgreSQL.
#include <utility>

#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/net/Connection.h"
#include "platform/net/Transport.h"
#include "telemetry/LogOutbox.h"

namespace asio = boost::asio;
using namespace platform::net;
using platform::Json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Members keep these defaults unless Parse overrides them; urls has none, so a run without one
// ends there. Each Player holds a reference to the single instance in main, which therefore has to
// outlive the players.
struct Settings {
    std::vector<std::string> urls;
    int clients = 100;
    double seconds = 10;
    double logRate = 1;     // per client per second
    double boardEvery = 5;  // seconds between leaderboard reads of one client; 0: none
    double ramp = 1000;     // connects started per second
    double drain = 10;      // seconds to wait for the last acks
    std::string run = "run";
};

// One instance is shared by every player and updated without locks, which holds only while a
// single thread runs the io_context. Latencies are kept as raw samples, in milliseconds, and
// reduced to quantiles once the run is over.
struct Figures {
    uint64_t connects = 0, disconnects = 0, failures = 0, logsMade = 0, acks = 0, resent = 0;
    uint64_t boardReads = 0, boardReplies = 0;
    int connected = 0, peakConnected = 0;
    std::vector<double> ackMs, boardMs, downMs;
};

// Takes the samples by value, so sorting leaves the caller's order alone. The index is q times the
// count, rounded down and capped at the last element: four samples at 0.5 give index 2, the third
// smallest, and q = 1 gives the largest. No samples give 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Needed because PlayerSink points to a Player while Player owns a PlayerSink; the sink's methods
// are defined below, once Player is complete.
class Player;

// The connection reports to a sink held by a shared pointer; this one hands on to its player.
struct PlayerSink : Engine::Sink {
    // Not owned. It is null until the body of Player's constructor sets it, so no callback may
    // arrive before then.
    Player* player = nullptr;
    void OnConnected(const std::string& id) override;
    void OnDisconnected(const std::string& reason) override;
    void OnFailure(const std::string&) override;
    // Nothing to do here: Connected() recognises a reconnect by downSince_ and times it itself.
    void OnReconnected(int) override {}
    void OnEvent(const std::string& name, Json args) override;
    void OnAck(uint64_t ackId, Json args) override;
};

// Plays both sides of a Connection: as its Link it supplies the transport and timers, and through
// the sink it receives what the connection reports. Handlers capture this, so a Player must stay
// at one address; main keeps each behind a unique_ptr.
class Player : public Link {
public:
    // The seed depends only on the index (1 for player 0, 7920 for player 1), so players draw
    // different delays from each other but the same sequence on every run.
    Player(asio::io_context& ioc, const Settings& s, Figures& f, std::string url, int index)
        : settings_(s),
          figures_(f),
          strand_(asio::make_strand(ioc)),
          timers_{asio::steady_timer(strand_), asio::steady_timer(strand_),
                  asio::steady_timer(strand_)},
          playTimer_(strand_),
          boardTimer_(strand_),
          sink_(std::make_shared<PlayerSink>()),
          connection_(Options(std::move(url)), sink_, *this),
          rng_(static_cast<uint64_t>(index) * 7919 + 1) {
        sink_->player = this;
    }

    void Start() { connection_.Connect(); }
    // Ends the script but leaves the connection open, so that outstanding acknowledgements can
    // still arrive; Shutdown() follows once main has finished draining.
    void Stop() {
        // Set before the cancels because a timer that has already expired may have its handler
        // queued without an error; the handlers test this flag as well. It also keeps
        // Disconnected() from starting a new down time.
        stopping_ = true;
        playTimer_.cancel();
        boardTimer_.cancel();
        if (connected_) {
            Json end = {{"sessionTime", settings_.seconds},
                        {"launchCount", 1},
                        {"sessionId", nullptr},
                        {"actions", Json::array()}};
            // Sent without an ack id, so it never counts among the logs the drain waits for.
            connection_.Emit("game_session", Json::array({end}));
        }
    }
    void Shutdown() { connection_.Shutdown(); }
    // Polled by main during the drain and read once more for the final count of unacknowledged
    // logs.
    size_t Waiting() const { return outbox_.Waiting(); }

    // ---- Link -------------------------------------------------------------------------------
    void Open(uint64_t gen, std::string resource) override {
        const Endpoint& e = connection_.Target();
        Transport::Target target;
        target.host = e.host;
        target.port = e.port;
        target.resource = std::move(resource);
        target.handshakeTimeoutMs = 20000;
        // make_address only parses numeric addresses and throws on anything else, so the URL must
        // hold an IP address rather than a host name.
        target.endpoints.emplace_back(asio::ip::make_address(e.host),
                                      static_cast<unsigned short>(std::stoi(e.port)));
        transport_ = MakePlainTransport(strand_, 1 << 20);
        // gen is captured by value in each handler, so a late callback from an earlier transport
        // still reports the number of the Open that created it, not the current one. The handlers
        // are set before Start so that no message or error can come in without one.
        transport_->onMessage = [this, gen](bool text, std::string m) {
            connection_.OnFrame(gen, text, m);
        };
        transport_->onError = [this, gen](error_code ec, bool closed, bool tooBig) {
            connection_.OnBroken(gen, ec.message(), closed, tooBig);
        };
        // Only failure is reported from here. The stage is put in front of the error text to show
        // which step of opening failed.
        transport_->Start(std::move(target), [this, gen](error_code ec, const char* stage) {
            if (ec) {
                connection_.OnOpenFailed(gen, std::string(stage) + ": " + ec.message());
            }
        });
    }
    void Send(std::string text, bool isEvent, bool urgent) override {
        // There is no transport before the first Open or after a Close; text sent then is dropped
        // here.
        if (transport_) {
            transport_->Send(std::move(text), isEvent, urgent);
        }
    }
    void Close(bool graceful) override {
        if (transport_) {
            graceful ? transport_->Close() : transport_->Abort();
            // From here on Send does nothing and TakeUnsentEvents returns an empty list, so unsent
            // events have to be taken before the close.
            transport_.reset();
        }
    }
    std::vector<std::string> TakeUnsentEvents() override {
        return transport_ ? transport_->TakeUnsentEvents() : std::vector<std::string>{};
    }
    void StartTimer(Timer t, int ms, uint64_t gen) override {
        // The enum's value is the index, so Timer must not grow beyond the three timers in the
        // array.
        auto& timer = timers_[static_cast<size_t>(t)];
        // Setting a new expiry cancels a wait still pending on this timer, whose handler then gets
        // an error and does nothing. Starting a running timer thus replaces it.
        timer.expires_after(milliseconds(ms));
        timer.async_wait([this, t, gen](error_code ec) {
            if (!ec) {
                connection_.OnTimer(t, gen);
            }
        });
    }
    void CancelTimer(Timer t) override { timers_[static_cast<size_t>(t)].cancel(); }

    // ---- Sink -------------------------------------------------------------------------------
    void Connected() {
        connected_ = true;
        ++figures_.connects;
        // The inner increment runs first, so the peak includes this player.
        figures_.peakConnected = std::max(figures_.peakConnected, ++figures_.connected);
        // The default time point means "not down", so a player's first connection adds no sample.
        // Each later one adds its own, and a player that dropped twice counts twice.
        if (downSince_ != Clock::time_point{}) {
            figures_.downMs.push_back(Ms(Clock::now() - downSince_));
            downSince_ = {};
        }
        // Null on the first connection; after a reconnect the token from the earlier reply is sent
        // back.
        Json init = {{"accessToken", token_.empty() ? Json() : Json(token_)},
                     {"platform", 4},
                     {"version", 1},
                     {"launchCount", 1},
                     {"properties", Json::array()}};
        connection_.Emit("init_session", Json::array({init}));
        // What the last connection did not get answered goes again, after the session.
        auto unsent = outbox_.TakeUnsent();
        figures_.resent += unsent.size();
        // Logs made while disconnected were only put in the outbox, so this loop is also their way
        // out. Each keeps its seq but gets a new ack id.
        for (auto& [seq, message] : unsent) {
            SendLog(seq, std::move(message));
        }
    }
    void Disconnected() {
        connected_ = false;
        ++figures_.disconnects;
        --figures_.connected;
        if (!stopping_) {
            downSince_ = Clock::now();
        }
        // Hands every unanswered log back to the outbox before the map that knows their seqs is
        // cleared; the next Connected() picks them up.
        for (auto& [ackId, sent] : inFlight_) {
            outbox_.Lost(sent.first);
        }
        inFlight_.clear();
        // Board reads are not repeated. A time left here would be paired with a reply on the next
        // connection and give a false latency.
        boardAsked_.clear();
    }
    void Event(const std::string& name, const Json& args) {
        if (name == "init_session" && args.size() == 1 && args[0].is_object()) {
            if (args[0].contains("accessToken") && args[0]["accessToken"].is_string()) {
                bool first = token_.empty();
                token_ = args[0]["accessToken"].get<std::string>();
                // The play and board loops start once, on the first token, and keep running
                // through disconnects. Starting them again on each reconnect would add a second
                // chain of timers and raise the load.
                if (first) {
                    SchedulePlay();
                    ScheduleBoard();
                }
            }
        } else if (name == "leader_board" && !boardAsked_.empty()) {
            // The reply is matched by order alone: the oldest open request is taken as the one
            // answered. With requests at 0 s and 5 s, the first reply is timed from 0 s.
            figures_.boardMs.push_back(Ms(Clock::now() - boardAsked_.front()));
            boardAsked_.pop_front();
            ++figures_.boardReplies;
        }
    }
    void Ack(uint64_t ackId) {
        auto it = inFlight_.find(ackId);
        // An id may be unknown because Disconnected() cleared it; its log is then back with the
        // outbox and must not be counted here.
        if (it == inFlight_.end()) {
            return;
        }
        // Measured from the latest send, not from when the log was made, so time spent offline is
        // left out.
        figures_.ackMs.push_back(Ms(Clock::now() - it->second.second));
        outbox_.Acked(it->second.first);
        inFlight_.erase(it);
        ++figures_.acks;
    }

private:
    static SocketOptions Options(std::string url) {
        SocketOptions o;
        o.url = std::move(url);
        return o;
    }
    static double Ms(Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    // Scales the delay by a random factor from 0.5 to 1.5, so players drift apart while the mean
    // stays as asked: 0.5 s becomes 250 to 750 ms.
    milliseconds Jittered(double seconds) {
        std::uniform_real_distribution<double> draw(0.5, 1.5);
        return milliseconds(static_cast<int64_t>(seconds * 1000 * draw(rng_)));
    }

    // A one-shot timer that arms itself again after each log. A rate of zero or less never arms
    // it, which also avoids the division below.
    void SchedulePlay() {
        if (stopping_ || settings_.logRate <= 0) {
            return;
        }
        playTimer_.expires_after(Jittered(1.0 / settings_.logRate));
        playTimer_.async_wait([this](error_code ec) {
            if (ec || stopping_) {
                return;
            }
            // Odd levels report PLAY and even ones WIN: 1 is PLAY, 2 is WIN, 3 is PLAY.
            Json log = {{"level", std::to_string(level_)},
                        {"mode", "0"},
                        {"state", (level_ % 2) ? "PLAY" : "WIN"},
                        {"event", "log_play"},
                        {"run", settings_.run}};
            ++level_;
            // Recorded before any send, and whether or not there is a connection, so a log made
            // offline waits for Connected(). The message is moved away only afterwards.
            uint64_t seq = outbox_.Add(log);
            ++figures_.logsMade;
            if (connected_) {
                SendLog(seq, std::move(log));
            }
            SchedulePlay();
        });
    }
    void ScheduleBoard() {
        if (stopping_ || settings_.boardEvery <= 0) {
            return;
        }
        boardTimer_.expires_after(Jittered(settings_.boardEvery));
        boardTimer_.async_wait([this](error_code ec) {
            if (ec || stopping_) {
                return;
            }
            // A read that falls due while offline is skipped, not queued; the loop carries on
            // either way.
            if (connected_) {
                Json ask = {{"leaderBoardId", 1}, {"from", 0}, {"to", 9}, {"properties", nullptr}};
                connection_.Emit("leader_board", Json::array({ask}));
                boardAsked_.push_back(Clock::now());
                ++figures_.boardReads;
            }
            ScheduleBoard();
        });
    }
    void SendLog(uint64_t seq, Json message) {
        uint64_t ackId = nextAck_++;
        outbox_.Sent(seq);
        // Entered before Emit, so that the acknowledgement finds its entry however soon it comes.
        inFlight_[ackId] = {seq, Clock::now()};
        connection_.Emit("log", Json::array({std::move(message)}), ackId);
    }

    const Settings& settings_;
    Figures& figures_;
    Strand strand_;
    asio::steady_timer timers_[3];
    asio::steady_timer playTimer_;
    asio::steady_timer boardTimer_;
    std::shared_ptr<PlayerSink> sink_;
    // Declared after sink_ because members are initialised in this order and the constructor
    // passes sink_ on.
    Connection connection_;
    std::shared_ptr<Transport> transport_;
    std::mt19937_64 rng_;
    LogOutbox outbox_{100000};
    std::map<uint64_t, std::pair<uint64_t, Clock::time_point>> inFlight_;  // ack id: seq, sent
    std::deque<Clock::time_point> boardAsked_;
    std::string token_;
    // Never reset on a reconnect, so an id is used once in a player's life and a late
    // acknowledgement cannot match a newer log.
    uint64_t nextAck_ = 0;
    int level_ = 1;
    bool connected_ = false;
    bool stopping_ = false;
    Clock::time_point downSince_{};
};

void PlayerSink::OnConnected(const std::string&) {
    player->Connected();
}
void PlayerSink::OnDisconnected(const std::string&) {
    player->Disconnected();
}
void PlayerSink::OnFailure(const std::string&) {}
void PlayerSink::OnEvent(const std::string& name, Json args) {
    player->Event(name, args);
}
void PlayerSink::OnAck(uint64_t ackId, Json) {
    player->Ack(ackId);
}

// Reads the arguments as pairs of name and value. Each --url adds to the list, while for the other
// options the last value wins. An unknown name, or no URL at all, exits with status 2.
Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--url") {
            s.urls.push_back(v);
        } else if (k == "--clients") {
            s.clients = std::stoi(v);
        } else if (k == "--seconds") {
            s.seconds = std::stod(v);
        } else if (k == "--log-rate") {
            s.logRate = std::stod(v);
        } else if (k == "--board-every") {
            s.boardEvery = std::stod(v);
        } else if (k == "--ramp") {
            s.ramp = std::stod(v);
        } else if (k == "--run") {
            s.run = v;
        } else if (k == "--drain") {
            s.drain = std::stod(v);
        } else {
            std::fprintf(stderr, "backend_load: unknown option %s\n", k.c_str());
            std::exit(2);
        }
    }
    if (s.urls.empty()) {
        std::fprintf(stderr, "backend_load: --url is needed\n");
        std::exit(2);
    }
    return s;
}

// The peak resident set of this process, not the current one; Linux gives it in kilobytes.
long RssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s = Parse(argc, argv);
    // One socket is one descriptor: as many as this process may have.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If that fails the
    // run goes on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    platform::Log::SetEcho(false);  // thousands of players would flood the terminal
    asio::io_context ioc(1);
    Figures f;
    // Declared after the io_context, settings and figures that the players refer to, so the
    // players are destroyed first.
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < s.clients; ++i) {
        players.push_back(
            std::make_unique<Player>(ioc, s, f, s.urls[static_cast<size_t>(i) % s.urls.size()], i));
    }
    const auto start = Clock::now();
    // Connects spread at --ramp a second, then the run, then the last acks.
    asio::steady_timer ramp(ioc), stop(ioc), drain(ioc), report(ioc);
    size_t next = 0;
    std::function<void()> rampStep = [&] {
        // Steps come every 50 ms, 20 a second, so --ramp 1000 starts 50 players per step. Below 20
        // the division rounds to zero, and the minimum of one keeps the ramp moving.
        size_t batch = std::max<size_t>(1, static_cast<size_t>(s.ramp / 20));
        for (size_t n = 0; n < batch && next < players.size(); ++n) {
            players[next++]->Start();
        }
        if (next < players.size()) {
            ramp.expires_after(milliseconds(50));
            ramp.async_wait([&](boost::system::error_code) { rampStep(); });
        }
    };
    rampStep();
    auto rampSeconds = static_cast<double>(s.clients) / s.ramp;
    // The ramp is added to the asked time: 100 clients at 1000 a second take 0.1 s, so a 10 s run
    // stops at 10.1 s.
    stop.expires_after(milliseconds(static_cast<int64_t>((s.seconds + rampSeconds) * 1000)));
    Clock::time_point stoppedAt;
    // Checks every 100 ms whether every log has been acknowledged, and gives up after --drain
    // seconds. Only then are the connections shut down.
    std::function<void()> waitDrain = [&] {
        size_t waiting = 0;
        for (auto& p : players) {
            waiting += p->Waiting();
        }
        if (waiting == 0 ||
            Clock::now() - stoppedAt > milliseconds(static_cast<int64_t>(s.drain * 1000))) {
            for (auto& p : players) {
                p->Shutdown();
            }
            ramp.cancel();
            // The pending report would otherwise keep ioc.run() from returning; its handler sees
            // the error and does not arm itself again.
            report.cancel();
            return;
        }
        drain.expires_after(milliseconds(100));
        drain.async_wait([&](boost::system::error_code) { waitDrain(); });
    };
    stop.async_wait([&](boost::system::error_code) {
        // Set before waitDrain, which measures the drain limit from it; the final rate uses it
        // too.
        stoppedAt = Clock::now();
        for (auto& p : players) {
            p->Stop();
        }
        waitDrain();
    });
    std::function<void()> progress = [&] {
        platform::Log::ClearCapture();
        std::fprintf(stderr, "backend_load: %.0f s, %d connected, %llu logs, %llu acked\n",
                     std::chrono::duration<double>(Clock::now() - start).count(), f.connected,
                     static_cast<unsigned long long>(f.logsMade),
                     static_cast<unsigned long long>(f.acks));
        report.expires_after(std::chrono::seconds(5));
        report.async_wait([&](boost::system::error_code ec) {
            if (!ec) {
                progress();
            }
        });
    };
    progress();
    // Runs all of the above on this thread and returns when no work is left. The lambdas capture
    // main's locals by reference, which stay alive throughout.
    ioc.run();

    size_t waiting = 0;
    for (auto& p : players) {
        waiting += p->Waiting();
    }
    // The time up to the stop, less the ramp. The rate below adds the ramp back, since logs are
    // made during it too, so it divides by the whole time from the first connect to the stop.
    double elapsed = std::chrono::duration<double>(stoppedAt - start).count() - rampSeconds;
    Json out = {{"run", s.run},
                {"clients", s.clients},
                {"peakConnected", f.peakConnected},
                {"connects", f.connects},
                {"disconnects", f.disconnects},
                {"logsMade", f.logsMade},
                {"logsAcked", f.acks},
                {"logsUnacked", waiting},
                {"logsResent", f.resent},
                {"logsPerSecond",
                 elapsed > 0 ? static_cast<double>(f.logsMade) / (elapsed + rampSeconds) : 0},
                {"ackP50Ms", Quantile(f.ackMs, 0.5)},
                {"ackP99Ms", Quantile(f.ackMs, 0.99)},
                {"boardReads", f.boardReads},
                {"boardP50Ms", Quantile(f.boardMs, 0.5)},
                {"boardP99Ms", Quantile(f.boardMs, 0.99)},
                {"reconnectedClients", f.downMs.size()},
                {"reconnectMaxMs",
                 f.downMs.empty() ? 0 : *std::max_element(f.downMs.begin(), f.downMs.end())},
                {"reconnectP99Ms", Quantile(f.downMs, 0.99)},
                {"loadToolRssKb", RssKb()}};
    // The only output to stdout; progress and errors go to stderr, so a script can read this line
    // by itself.
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
