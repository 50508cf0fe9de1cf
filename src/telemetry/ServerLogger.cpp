/*
 * Keeps the game's link to the telemetry server. A connection marks a session as held; it goes out
 * once the SDK is initialised or a frame has run, and the waiting logs follow it. Events become
 * maps of texts, sent plainly or, with acks on, through the outbox, which holds them until they
 * are acknowledged. Replies arrive through the table in Bindings and update the stored record or
 * the session id, or go to the listeners. Saves caused by replies are spaced out and finished by a
 * later frame, a pause, a loss of focus, quitting or destruction.
 */
#include "telemetry/ServerLogger.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/LogThrottle.h"
#include "platform/Math.h"
#include "platform/vendor/AttributionSdk.h"
#include "telemetry/RemotePref.h"

using namespace com::ostrel::sdk::message;

void ServerLogger::Bindings(EventTable<ServerLogger>& t) {
    t.On("OnInitSession", &ServerLogger::OnInitSession);
    t.On("OnGameSession", &ServerLogger::OnGameSession);
    t.On("ReceiveLeaderBoard", &ServerLogger::ReceiveLeaderBoard);
    t.On("ReceiveMyRank", &ServerLogger::ReceiveMyRank);
    t.On("ReceiveRankNotify", &ServerLogger::ReceiveRankNotify);
    t.On("ReceiveUpdateRank", &ServerLogger::ReceiveUpdateRank);
    t.On("ReceiveRangeBoard", &ServerLogger::ReceiveRangeBoard);
    t.On("ReceiveUserInfo", &ServerLogger::ReceiveUserInfo);
}

namespace {
// Replies can be as big as the server likes; the log gets their start.
constexpr size_t kReplyShown = 300;
constexpr auto kPrefSaveInterval = std::chrono::seconds(1);
}  // namespace

void ServerLogger::ReadDeploymentSettings() {
    // The deployment decides where the server is and who we are to it.
    using platform::Config;
    serverAddress = Config::GetString("telemetry.serverAddress", serverAddress);
    appId = Config::GetInt32("telemetry.appId", appId);
    if (Config::Has("telemetry.userProperties")) {
        platform::Json props = Config::Get("telemetry.userProperties");
        if (props.is_array()) {
            std::vector<std::string> names;
            for (const auto& p : props) {
                if (p.is_string()) {
                    names.push_back(p.get<std::string>());
                } else {
                    platform::Log::Error(Config::Source() +
                                         ": telemetry.userProperties must hold texts only");
                }
            }
            // The array replaces the whole list: ["level", 5, "coins"] leaves "level" and "coins"
            // with one error line, and an empty array clears it.
            userProperties = std::move(names);
        } else {
            platform::Log::Error(Config::Source() + ": telemetry.userProperties must be an array");
        }
    }
    int64_t limit = Config::GetInt("telemetry.maxIncomingMessage", maxIncomingMessage);
    if (limit < 1024) {
        platform::Log::Error(Config::Source() +
                             ": telemetry.maxIncomingMessage must be at least 1024 bytes; using " +
                             std::to_string(maxIncomingMessage));
    } else {
        maxIncomingMessage = limit;
    }
    acks = Config::GetBool("telemetry.acks", acks);
    caFile = Config::GetString("telemetry.caFile", caFile);
    if (!caFile.empty() && caFile.front() != '/') {
        // Relative to the settings file that names it.
        std::filesystem::path source(Config::Source());
        if (std::filesystem::is_regular_file(source)) {
            // With "/etc/game/settings.json" as the source, "ca.pem" becomes "/etc/game/ca.pem".
            // When the source is not a file there is no folder to start from, and the path stays
            // as given.
            caFile = (source.parent_path() / caFile).string();
        }
    }
}

void ServerLogger::OnCreate() {
    // The fields hold the deployment's values before the base class starts up, so whatever it
    // reads from them is already final.
    ReadDeploymentSettings();
    SocketConnection::OnCreate();
    Instance = this;
    RemotePref& pref = RemotePref::Instance();
    // Saturating keeps the count at its maximum instead of wrapping round.
    pref.LaunchCount = platform::SaturatedIncrement(pref.LaunchCount);
    pref.Save();
}

void ServerLogger::OnDestroy() {
    SaveDeferredPref();
    SocketConnection::OnDestroy();
}

// One session per connection. The client announces a reconnection ("reconnect") when the new
// link opens, before the socket itself is connected, and then reports that connect as well:
// the session is opened there, once, whether the connection is the first or a later one.
void ServerLogger::OnServerConnect() {
    SocketConnection::OnServerConnect();
    // A connect that reaches us after its link has dropped again: a session sent now would wait
    // for the next link, which opens its own.
    if (socketManager->Id().empty()) {
        return;
    }
    sessionHeld = true;
    SendHeldSession();
}

void ServerLogger::OnServerDisconnect() {
    SocketConnection::OnServerDisconnect();
    sessionHeld = false;  // the next connect opens its own
}

void ServerLogger::SdkInitialised() {
    sdkInitialised = true;
    SendHeldSession();
}

// A loopback server answers before the first frame's start steps, where the SDK learns the
// version and the device id: the session waits for them. A host that never initialises the
// SDK (a tool, a test) opens it once its first frame has run.
void ServerLogger::SendHeldSession() {
    // Called on connect, by SdkInitialised and on the first frame, so whichever condition is met
    // last sends the session. If the connection comes before Init and before a frame, the first
    // call returns here and SdkInitialised's call sends. The flag is cleared before sending, so a
    // later call for the same connection sends nothing.
    if (!sessionHeld || (!sdkInitialised && !framed) || !IsConnected()) {
        return;
    }
    sessionHeld = false;
    SendInitSession();
    // After the session, so that the server knows whose they are.
    SendWaitingLogs();
}

void ServerLogger::SendInitSession() {
    RemotePref& pref = RemotePref::Instance();
    CSInitSession m = CSInitSession::Create();
    m.accessToken = pref.AccessToken;
    m.platform = 4;
    m.version = appVersion;
    m.advertId = platform::AttributionSdk::Get().GetAdid();
    m.remoteConfigId = pref.RemoteConfigId;
    m.launchCount = pref.LaunchCount;
    m.appId = appId;
    m.properties = userProperties;
    Send(&m);
}

// The stored token goes into the next SendInitSession, so a later connection or launch presents
// the one the server gave last.
void ServerLogger::OnInitSession(const SCInitSession& sc) {
    RemotePref& pref = RemotePref::Instance();
    // A server that repeats its reply does not make us rewrite the record each time.
    if (pref.AccessToken != sc.accessToken || pref.UserInfo != sc.userInfo) {
        pref.AccessToken = sc.accessToken;
        pref.UserInfo = sc.userInfo;
        SavePrefSoon();
    }
    platform::Json shown = JsonEncoder::ToJson(sc);
    shown.erase("accessToken");  // the token never reaches a log
    LogReply("OnInitSession",
             platform::Shorten("OnInitSession: " + platform::ToCompactText(shown), kReplyShown));
}

void ServerLogger::LogReply(const char* name, const std::string& line) {
    // try_emplace builds a throttle only for a name not seen before and otherwise finds the
    // existing one with its counts. With one per name, a flood of one kind does not silence the
    // others.
    auto it = replyLogs.try_emplace(name, 20, std::chrono::seconds(1)).first;
    std::string shown = it->second.Pass(line);
    if (!shown.empty()) {
        platform::Log::Info(shown);
    }
}

void ServerLogger::SavePrefSoon() {
    auto now = std::chrono::steady_clock::now();
    // The zero time point means no reply has been saved yet, so the first change is written at
    // once. After a save at 0 s, a change at 0.4 s only sets prefDirty; the first frame at 1 s or
    // later writes it, and the interval starts again from that write.
    if (lastPrefSave != std::chrono::steady_clock::time_point{} &&
        now - lastPrefSave < kPrefSaveInterval) {
        prefDirty = true;
        return;
    }
    lastPrefSave = now;
    prefDirty = false;
    RemotePref::Instance().Save();
}

void ServerLogger::SaveDeferredPref() {
    if (prefDirty) {
        prefDirty = false;
        lastPrefSave = std::chrono::steady_clock::now();
        RemotePref::Instance().Save();
    }
}

void ServerLogger::OnFrame() {
    if (!framed) {
        framed = true;
        SendHeldSession();
    }
    sessionTime += platform::Clock::deltaTime;
    if (prefDirty && std::chrono::steady_clock::now() - lastPrefSave >= kPrefSaveInterval) {
        SaveDeferredPref();
    }
}

void ServerLogger::OnPause(bool paused) {
    if (paused) {
        SaveDeferredPref();
        SendGameSession();
    }
}

void ServerLogger::OnFocus(bool focused) {
    if (!focused) {
        SaveDeferredPref();
        SendGameSession();
    }
}

void ServerLogger::OnQuit() {
    SocketConnection::OnQuit();
    SaveDeferredPref();
}

void ServerLogger::AddGameSession(const std::optional<std::vector<int32_t>>& actions) {
    if (actions) {
        sessionActions.insert(sessionActions.end(), actions->begin(), actions->end());
    }
}

void ServerLogger::SendGameSession() {
    // Time and actions are running totals, not cleared after sending: with 30 s of play and then
    // 20 s more, the two messages say 30 and 50.
    CSGameSession m;
    m.sessionTime = sessionTime;
    m.launchCount = RemotePref::Instance().LaunchCount;
    m.sessionId = sessionId;
    m.actions = sessionActions;
    Send(&m);
}

void ServerLogger::OnGameSession(const SCGameSession& sc) {
    // The id is none until the first reply and then goes into each later game session message.
    sessionId = sc.id;
}

wire::StringMap ServerLogger::PairsToMap(const LogParams& list, const char* what) {
    wire::StringMap map;
    // The bound i + 1 leaves out a last key without a value. A pair holding a none is dropped
    // before the duplicate test, so {"a", none, "a", 2} gives "a" = "2". Keys compare as texts: 1
    // and "1" are the same key and throw.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const LogValue& key = list[i];
        const LogValue& value = list[i + 1];
        if (key.IsNone() || value.IsNone()) {
            continue;
        }
        std::string k = key.Text();
        if (map.find(k) != map.end()) {
            throw std::invalid_argument(std::string(what) + ": the key \"" + k +
                                        "\" appears twice");
        }
        map.emplace(std::move(k), value.Text());
    }
    return map;
}

void ServerLogger::Log(const std::string& eventName, const OptionalParams& parameters) {
    // An absent, empty or odd list drops the event silently, so an event needs at least one pair
    // to reach the server. "play_start" with {"level", 1, "mode", 0} becomes level "1", mode "0"
    // and event "play_start".
    if (!IsWellFormed(parameters) || !socketManager) {
        return;
    }
    wire::StringMap map = PairsToMap(*parameters, "ServerLogger.Log");
    if (map.find("event") != map.end()) {
        throw std::invalid_argument("ServerLogger.Log: \"event\" cannot be a key of the list");
    }
    map.emplace("event", eventName);
    if (!acks) {
        Emit(Events::LOG, wire::Write(map));
        return;
    }
    if (map.find("eventId") != map.end()) {
        throw std::invalid_argument("ServerLogger.Log: \"eventId\" cannot be a key of the list");
    }
    platform::Json message = wire::Write(map);
    // Add writes the id into message itself, so the copy sent now and the one kept for resending
    // carry the same id.
    uint64_t seq = outbox.Add(message);
    // While down it waits here, not in the socket's buffer: the next connection sends it.
    if (!socketManager->Id().empty()) {
        SendLog(seq, std::move(message));
    }
}

void ServerLogger::SendWaitingLogs() {
    if (!acks || !socketManager || socketManager->Id().empty()) {
        return;
    }
    for (auto& [seq, message] : outbox.TakeUnsent()) {
        SendLog(seq, std::move(message));
    }
}

void ServerLogger::SendLog(uint64_t seq, platform::Json message) {
    // Marked before the emit, so that an answer given during EmitWithAck would still come after
    // it. TakeUnsent has already marked the logs it returned; those straight from Log are marked
    // here. A lost one goes out again after the next connection's session.
    outbox.Sent(seq);
    platform::Json args = platform::Json::array();
    args.push_back(std::move(message));
    // The manager, and with it this handler, dies with this component.
    socketManager->EmitWithAck(Events::LOG, std::move(args),
                               [this, seq](bool acked, const platform::Json&) {
                                   if (acked) {
                                       outbox.Acked(seq);
                                   } else {
                                       outbox.Lost(seq);
                                   }
                               });
}

namespace {
void Append(LogParams& list, const OptionalParams& more) {
    if (more) {
        list.insert(list.end(), more->begin(), more->end());
    }
}
}  // namespace

void ServerLogger::LogAdRevenue(const std::string& source, double revenue,
                                const std::string& currencyCode,
                                const OptionalParams& otherParameters) {
    LogParams list{"source", source, "revenue", revenue, "currency", currencyCode};
    // An odd number of extra entries makes the whole list odd, 6 + 3 = 9, and Log drops the event.
    // Extra pairs that repeat "source", "revenue" or "currency" with a value make it throw.
    Append(list, otherParameters);
    Log("ad_revenue", list);
}

void ServerLogger::LogIAP(const std::string& productId, double revenue,
                          const std::string& currencyCode,
                          const std::optional<std::string>& receipt,
                          const OptionalParams& otherParameters) {
    // With extra pairs a missing receipt travels as ""; without, the pair is left out.
    LogValue r = otherParameters ? LogValue(receipt.value_or("")) : LogValue(receipt);
    // A none receipt still takes its place so that keys and values stay paired; PairsToMap then
    // leaves the pair out. An otherParameters that is present but empty also counts as given, and
    // the receipt becomes "".
    LogParams list{"product_id", productId, "receipt",  r,
                   "revenue",    revenue,   "currency", currencyCode};
    Append(list, otherParameters);
    Log("in_app_purchase", list);
}

void ServerLogger::UpdateProperty(const LogParams& keyValues) {
    UpdateProperty(std::nullopt, keyValues);
}

void ServerLogger::UpdateProperty(const std::optional<std::vector<std::string>>& properties,
                                  const OptionalParams& keyValues) {
    // Stricter than Log: an absent or empty list means nothing to do, but an odd list or a none is
    // the caller's error and throws before anything is sent.
    if (!keyValues || keyValues->empty()) {
        return;
    }
    if (keyValues->size() % 2 != 0) {
        throw std::invalid_argument("ServerLogger.UpdateProperty: the list must hold whole pairs");
    }
    for (const LogValue& v : *keyValues) {
        if (v.IsNone()) {
            throw std::invalid_argument("ServerLogger.UpdateProperty: a key or value is none");
        }
    }
    CSUpdateProperty m;
    m.keyValues = PairsToMap(*keyValues, "ServerLogger.UpdateProperty");
    m.properties = properties;
    Send(&m);
}

// The call returns no result: replies reach the OnLeaderBoard listeners through
// ReceiveLeaderBoard. The range is passed on as given, and properties keeps none apart from an
// empty list.
void ServerLogger::GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                                  const std::optional<std::vector<std::string>>& properties) {
    CSLeaderBoard m{
        .leaderBoardId = leaderBoardId, .from = from, .to = to, .properties = properties};
    Send(&m);
}

void ServerLogger::GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                             const std::optional<std::vector<std::string>>& properties) {
    CSMyRank m{
        .leaderBoardId = leaderBoardId, .above = above, .below = below, .properties = properties};
    Send(&m);
}

void ServerLogger::FetchRank(int32_t leaderBoardId, const std::optional<std::string>& userId) {
    CSFetchRank m{.leaderBoardId = leaderBoardId, .userId = userId};
    Send(&m);
}

// The two flags say whether a score equal to a bound belongs: 0.0 with true and 100.0 with false
// ask for scores from 0 up to, but not including, 100.
void ServerLogger::GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive,
                                 double endScore, bool endScoreInclusive, int32_t offset,
                                 int32_t count,
                                 const std::optional<std::vector<std::string>>& properties) {
    CSRangeBoard m{.leaderBoardId = leaderBoardId,
                   .startScore = startScore,
                   .startScoreInclusive = startScoreInclusive,
                   .endScore = endScore,
                   .endScoreInclusive = endScoreInclusive,
                   .offset = offset,
                   .count = count,
                   .properties = properties};
    Send(&m);
}

void ServerLogger::GetUserInfo(const std::optional<std::string>& userId,
                               const std::optional<std::vector<std::string>>& properties) {
    CSUserInfo m{.userId = userId, .properties = properties};
    Send(&m);
}

namespace {
template <class M>
void Notify(ServerLogger& logger, const std::vector<std::function<void(const M&)>>& listeners,
            const M& sc, const char* name) {
    // Listeners run before the log line, so one that throws also prevents it. A listener must not
    // add to or remove from the list it is called from, since the loop walks that vector itself.
    // Empty functions are skipped because calling one throws.
    for (const auto& listener : listeners) {
        if (listener) {
            listener(sc);
        }
    }
    logger.LogReply(name, platform::Shorten(std::string(name) + ": " +
                                                platform::ToCompactText(JsonEncoder::ToJson(sc)),
                                            kReplyShown));
}
}  // namespace

// The name passed on is also the throttle's key in LogReply, so each of these handlers needs its
// own to keep a separate allowance of lines.
void ServerLogger::ReceiveLeaderBoard(const SCLeaderBoard& sc) {
    Notify(*this, OnLeaderBoard, sc, "ReceiveLeaderBoard");
}
void ServerLogger::ReceiveMyRank(const SCMyRank& sc) {
    Notify(*this, OnMyRank, sc, "ReceiveMyRank");
}
void ServerLogger::ReceiveRankNotify(const SCRankNotify& sc) {
    Notify(*this, OnRankNotify, sc, "ReceiveRankNotify");
}
void ServerLogger::ReceiveUpdateRank(const SCUpdateRank& sc) {
    Notify(*this, OnUpdateRank, sc, "ReceiveUpdateRank");
}
void ServerLogger::ReceiveRangeBoard(const SCRangeBoard& sc) {
    Notify(*this, OnRangeBoard, sc, "ReceiveRangeBoard");
}
void ServerLogger::ReceiveUserInfo(const SCUserInfo& sc) {
    Notify(*this, OnUserInfo, sc, "ReceiveUserInfo");
}
