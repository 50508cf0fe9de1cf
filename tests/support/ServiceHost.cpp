/*
 * Boots a headless GameHost on a temporary data directory and lets a test drive it. The
 * constructor writes the patched config and starts the host from it. WaitFor and Step then advance
 * frames, and Rows and Names read what the services wrote to the main journal.
 */
#include "support/ServiceHost.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Options.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackends.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

ServiceHost::ServiceHost(const platform::Json& overrides, float frameSeconds) {
    dir_ = testing_support::MakeTempDir("quibble-services-");
    platform::Json config =
        platform::ReadJsonFile(std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json");
    // Objects merge key by key, a null removes its key, and an array replaces the old one whole.
    config.merge_patch(overrides);
    WriteFile("config.json", config.dump(2));
    platform::Log::SetEcho(false);
    Options options;
    options.headless = true;
    options.dt = frameSeconds;
    options.dataDir = dir_;
    options.config = dir_ + "/config.json";
    host_ = std::make_unique<GameHost>();
    platform::sdl::InstallSdlBackends(false);
    host_->Start(options, nullptr, "");
}

ServiceHost::~ServiceHost() {
    // The host goes before the directory it was started on. The error code keeps a failed removal
    // from throwing out of the destructor.
    host_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ServiceHost::WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
}

bool ServiceHost::WaitFor(const std::function<bool()>& predicate, int wallMs) {
    // The predicate is tested before the first frame, so a condition that already holds steps
    // nothing.
    return testing_support::WaitUntil(predicate, std::chrono::milliseconds(wallMs),
                                      [this] { host_->Frame(); });
}

void ServiceHost::Step(float seconds) {
    host_->StepSeconds(seconds);
}

std::vector<platform::Journal::Row> ServiceHost::Rows(const std::string& service) {
    return platform::Journal::Main().Rows(service);
}

std::vector<std::string> ServiceHost::Names(const std::string& service) {
    std::vector<std::string> out;
    for (const auto& r : Rows(service)) {
        out.push_back(r.name);
    }
    return out;
}
