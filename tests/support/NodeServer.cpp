/*
 * Runs a Node script as a child process and turns its stdout into a list of JSON values that tests
 * can wait on. Start spawns the child and a reader thread; ReadLoop appends each parsed line under
 * the mutex and wakes WaitFor, which Start itself uses to learn the port. Kill ends the child
 * first and joins the reader afterwards, and both Start and the destructor go through it, so one
 * object has at most one child.
 */
#include "support/NodeServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/MainThread.h"
#include "platform/crypto/Md5.h"
#include "support/WaitUntil.h"

extern char** environ;

namespace testing_support {

namespace {
std::string ServerDir() {
    return std::string(QUIBBLE_SOURCE_DIR) + "/tools/telemetry-server";
}

// Walks PATH entry by entry and skips empty ones: "/usr/bin::/bin" tries two directories. An unset
// PATH counts as empty and finds nothing.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir =
            p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}
}  // namespace

std::string NodeServer::SkipReason() {
    if (!OnPath("node")) {
        return "node is not installed (scripts/setup installs it)";
    }
    if (!std::filesystem::exists(ServerDir() + "/node_modules/socket.io")) {
        return "tools/telemetry-server/node_modules is missing (run scripts/setup)";
    }
    return "";
}

NodeServer::~NodeServer() {
    Kill();
}

bool NodeServer::Start(const std::string& script, std::vector<std::string> args) {
    // The old reader must be joined before the lines are cleared, or it could still add a line of
    // the previous child, such as its listening line with the old port.
    Kill();
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other processes spawned meanwhile; the copy that
    // dup2 makes on descriptor 1 stays open in this child.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string path = ServerDir() + "/" + script;
    std::vector<std::string> argv = {"node", path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into argv's strings, so argv must stay unchanged until the spawn is
    // done.
    for (auto& a : argv) {
        cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);
    int rc = ::posix_spawnp(&pid_, "node", &actions, nullptr, cargv.data(), environ);
    // The parent's write end is closed next: while it stayed open, the child's exit would not
    // bring end of file and ReadLoop would never return.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(fds[0]);
        return false;
    }
    reader_ = std::thread([this, fd = fds[0]] { ReadLoop(fd); });
    auto listening =
        WaitFor([](const platform::Json& j) { return j.value("type", "") == "listening"; },
                std::chrono::seconds(10));
    if (!listening) {
        Kill();
        return false;
    }
    // Kill leaves this value alone, so a test can pass Port() to StartTelemetry to restart on the
    // same port.
    port_ = (*listening)["port"].get<int>();
    return true;
}

bool NodeServer::StartTelemetry(int port, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--port", std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    return Start("server.js", args);
}

void NodeServer::ReadLoop(int fd) {
    std::string pending;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        // One read may hold several lines or part of one: after {"a":1}, a newline and {"b", the
        // first is parsed and {"b" waits for the next read.
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            // With exceptions off, a line that is not JSON comes back discarded and is skipped, so
            // plain log output does no harm.
            auto j = platform::Json::parse(line, nullptr, false);
            if (j.is_discarded()) {
                continue;
            }
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(j));
            cv_.notify_all();
        }
    }
    ::close(fd);
}

void NodeServer::Signal(int sig) {
    if (pid_ > 0) {
        ::kill(pid_, sig);
    }
}

void NodeServer::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // Joined only after the kill, because the reader sits in read() until the child's end of the
    // pipe closes.
    if (reader_.joinable()) {
        reader_.join();
    }
}

std::vector<platform::Json> NodeServer::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::optional<platform::Json> NodeServer::WaitFor(
    const std::function<bool(const platform::Json&)>& match, std::chrono::milliseconds timeout,
    size_t from) {
    // What the caller emitted goes out as it would at the end of a frame.
    platform::MainThread::HandOver();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Each wake-up scans again from `from`. `match` runs with the mutex held, so it must not
        // call Lines() or Messages(), which lock it too.
        for (size_t i = from; i < lines_.size(); ++i) {
            if (match(lines_[i])) {
                return lines_[i];
            }
        }
        // A line can arrive just as the time runs out, so the list gets a last look before giving
        // up.
        if (cv_.wait_until(lock, deadline) == std::cv_status::timeout) {
            for (size_t i = from; i < lines_.size(); ++i) {
                if (match(lines_[i])) {
                    return lines_[i];
                }
            }
            return std::nullopt;
        }
    }
}

std::vector<platform::Json> NodeServer::Messages(const std::string& event) {
    std::vector<platform::Json> out;
    for (auto& j : Lines()) {
        if (j.value("type", "") == "message" && j.value("event", "") == event) {
            out.push_back(j);
        }
    }
    return out;
}

std::string LoggedTokenMark(const std::string& token) {
    std::string mark = "md5:";
    char hex[3];
    for (uint8_t b : platform::crypto::Md5(token)) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        mark += hex;
    }
    return mark;
}

bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    return WaitUntil(
        pred, timeout, [] { platform::MainThread::Drain(); }, std::chrono::milliseconds(2));
}

}  // namespace testing_support
