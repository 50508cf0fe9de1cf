#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/LogThrottle.h"
#include "platform/SingleRef.h"
#include "telemetry/ILogger.h"
#include "telemetry/LogOutbox.h"
#include "telemetry/SocketConnection.h"
#include "telemetry/message/ClientMessages.h"
#include "telemetry/message/ServerMessages.h"

// The telemetry server client: a server session on every connection, the game session on
// pause and focus loss, every game event as a "log", and the SDK's requests.
class ServerLogger : public SocketConnection, public ILogger {
public:
    template <class M>
    using Listeners = std::vector<std::function<void(const M&)>>;

    static inline platform::SingleRef<ServerLogger> Instance;

    int32_t appVersion = 1;
    int32_t appId = 1;
    std::vector<std::string> userProperties;
    // The deployment's "telemetry.acks": logs carry an event id and are sent again after a
    // reconnect until the server acknowledges them. Off, the wire is the plain one.
    bool acks = false;

    Listeners<com::ostrel::sdk::message::SCLeaderBoard> OnLeaderBoard;
    Listeners<com::ostrel::sdk::message::SCMyRank> OnMyRank;
    Listeners<com::ostrel::sdk::message::SCRangeBoard> OnRangeBoard;
    Listeners<com::ostrel::sdk::message::SCRankNotify> OnRankNotify;
    Listeners<com::ostrel::sdk::message::SCUpdateRank> OnUpdateRank;
    Listeners<com::ostrel::sdk::message::SCUserInfo> OnUserInfo;

    static void Describe(platform::FieldTable<ServerLogger>& t) {
        t.Base<SocketConnection>();
        t.Field("appId", &ServerLogger::appId);
        t.Field("userProperties", &ServerLogger::userProperties);
    }
    static void Bindings(EventTable<ServerLogger>& t);

    void AddGameSession(const std::optional<std::vector<int32_t>>& actions);

    void Log(const std::string& eventName, const OptionalParams& parameters) override;
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const OptionalParams& otherParameters) override;
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::optional<std::string>& receipt,
                const OptionalParams& otherParameters) override;

    void UpdateProperty(const LogParams& keyValues);
    void UpdateProperty(const std::optional<std::vector<std::string>>& properties,
                        const OptionalParams& keyValues);
    void GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                        const std::optional<std::vector<std::string>>& properties);
    void GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                   const std::optional<std::vector<std::string>>& properties);
    void FetchRank(int32_t leaderBoardId, const std::optional<std::string>& userId);
    void GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive,
                       double endScore, bool endScoreInclusive, int32_t offset, int32_t count,
                       const std::optional<std::vector<std::string>>& properties);
    void GetUserInfo(const std::optional<std::string>& userId,
                     const std::optional<std::vector<std::string>>& properties);

    void OnInitSession(const com::ostrel::sdk::message::SCInitSession& sc);
    void OnGameSession(const com::ostrel::sdk::message::SCGameSession& sc);
    void ReceiveLeaderBoard(const com::ostrel::sdk::message::SCLeaderBoard& sc);
    void ReceiveMyRank(const com::ostrel::sdk::message::SCMyRank& sc);
    void ReceiveRankNotify(const com::ostrel::sdk::message::SCRankNotify& sc);
    void ReceiveUpdateRank(const com::ostrel::sdk::message::SCUpdateRank& sc);
    void ReceiveRangeBoard(const com::ostrel::sdk::message::SCRangeBoard& sc);
    void ReceiveUserInfo(const com::ostrel::sdk::message::SCUserInfo& sc);

    // A server that floods us with replies must not fill the disk with their log lines: each
    // kind is logged freely up to a burst, then once a second with a count.
    void LogReply(const char* name, const std::string& line);

    const std::optional<std::string>& SessionId() const { return sessionId; }
    // Logs not yet acknowledged (with acks on).
    const LogOutbox& Outbox() const { return outbox; }
    // OstrelSdk.Init has stored the version code and the attribution id.
    void SdkInitialised();

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

protected:
    void OnServerConnect() override;
    void OnServerDisconnect() override;
    void RegisterOwnHandlers() override { Register(this); }

private:
    void SendInitSession();
    void SendHeldSession();
    void SendGameSession();
    // With acks: every waiting log not on its way goes out, when the socket is connected.
    void SendWaitingLogs();
    void SendLog(uint64_t seq, platform::Json message);
    // Reply saves are at most one a second; a change inside that second is saved when it ends,
    // or at pause, focus loss and quit.
    void SavePrefSoon();
    void SaveDeferredPref();
    void ReadDeploymentSettings();
    // Pairs as texts, in list order; throws on a repeated key.
    static wire::StringMap PairsToMap(const LogParams& list, const char* what);

    LogOutbox outbox;
    std::vector<int32_t> sessionActions;
    float sessionTime = 0;
    std::optional<std::string> sessionId;
    std::map<std::string, platform::LogThrottle> replyLogs;
    bool prefDirty = false;
    bool sdkInitialised = false;
    bool framed = false;       // the first frame has run
    bool sessionHeld = false;  // connected; the session waits to be sent
    std::chrono::steady_clock::time_point lastPrefSave{};
};
