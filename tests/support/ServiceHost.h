#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "platform/Json.h"
#include "platform/store/Journal.h"

// An in-process headless host on a fresh data directory, with config/dev.json patched by
// `overrides` (a JSON merge patch) and no scene loaded. The vendor stand-ins are built from
// that config on first use. Each frame steps `frameSeconds` of game and stand-in real time.
class ServiceHost {
public:
    explicit ServiceHost(const platform::Json& overrides = platform::Json::object(),
                         float frameSeconds = 1.0f / 60);
    ~ServiceHost();

    GameHost& host() { return *host_; }
    const std::string& dataDir() const { return dir_; }
    // Writes a file into the data directory.
    void WriteFile(const std::string& name, const std::string& text) const;

    // Steps frames until the predicate holds, for at most `wallMs` of wall time (the SDK
    // workers run on real time).
    bool WaitFor(const std::function<bool()>& predicate, int wallMs = 3000);
    // Steps frames for this much game time.
    void Step(float seconds);

    std::vector<platform::Journal::Row> Rows(const std::string& service = "");
    // The names of a service's rows, in order.
    std::vector<std::string> Names(const std::string& service);

private:
    std::string dir_;
    std::unique_ptr<GameHost> host_;
};
