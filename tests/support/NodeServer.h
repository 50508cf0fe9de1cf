#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Json.h"

namespace testing_support {

// A Node script of tools/telemetry-server run as a child process for integration tests. Its
// stdout is read as JSON lines; the first {"type":"listening","port":N} gives the port.
class NodeServer {
public:
    // Empty when node and the server's node_modules are there; otherwise why not.
    static std::string SkipReason();

    NodeServer() = default;
    ~NodeServer();
    NodeServer(const NodeServer&) = delete;
    NodeServer& operator=(const NodeServer&) = delete;

    // script: relative to tools/telemetry-server. Waits for the listening line.
    bool Start(const std::string& script, std::vector<std::string> args);
    // Starts tools/telemetry-server/server.js on port (0: any free port).
    bool StartTelemetry(int port = 0, std::vector<std::string> extra = {});

    int Port() const { return port_; }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }

    void Signal(int sig);
    // SIGKILL and reap.
    void Kill();

    std::vector<platform::Json> Lines();
    // The first line (from index `from` on) that matches, waiting up to timeout.
    std::optional<platform::Json> WaitFor(const std::function<bool(const platform::Json&)>& match,
                                          std::chrono::milliseconds timeout, size_t from = 0);
    // Lines of type "message" for the event, in order.
    std::vector<platform::Json> Messages(const std::string& event);

private:
    void ReadLoop(int fd);

    pid_t pid_ = -1;
    int port_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<platform::Json> lines_;
};

// How the telemetry server's log shows a token that a client sent.
std::string LoggedTokenMark(const std::string& token);

// Drains the main-thread queue until pred holds or the time is up.
bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

}  // namespace testing_support
