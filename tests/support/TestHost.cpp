/*
 * Gives each test a headless game on its own data directory, turns gestures into scripted pointer
 * events, and can swap in a temporary assets folder. The gesture and lookup helpers use the
 * current host unchecked, so a start must come first. The data directory lasts from SetUp to
 * TearDown, so a second start within one test sees the files the first left behind.
 */
#include "support/TestHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Assets.h"
#include "platform/Config.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prototype.h"
#include "platform/sdl/SdlBackends.h"

void HostTest::SetUp() {
    platform::Log::SetEcho(std::getenv("QUIBBLE_TEST_LOG") != nullptr);
    platform::Log::ClearCapture();
    dataDir = MakeTempDir("quibble-test-");
}

void HostTest::TearDown() {
    StopGame();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

GameHost& HostTest::StartGame(const std::string& firstScene,
                              const std::function<void()>& beforeScene) {
    // Ends the old host before the new one is built; assignment alone would have both alive for a
    // moment.
    StopGame();
    host = std::make_unique<GameHost>();
    Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
    platform::sdl::InstallSdlBackends(false);
    host->Start(o, nullptr, "");
    // Runs after the host has started, so its changes are made on top of the loaded config.
    if (beforeScene) {
        beforeScene();
    }
    if (!firstScene.empty()) {
        host->world().LoadSceneNow(firstScene);
    }
    return *host;
}

GameHost& HostTest::StartEmpty() {
    return StartGame("");
}

void HostTest::StopGame() {
    host.reset();
}

void HostTest::Tap(float x, float y) {
    host->Play({0, ScriptEvent::Kind::Press, x, y});
    host->StepFrames(1);
    host->Play({0, ScriptEvent::Kind::Release});
    host->StepFrames(1);
}

void HostTest::Drag(float x0, float y0, float x1, float y1, int steps) {
    host->Play({0, ScriptEvent::Kind::Press, x0, y0});
    host->StepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // From 0 to 10 in 10 steps the moves land near 1, 2 and so on, and the last has t = 1, so
        // the release happens at the end point.
        const float t = static_cast<float>(i) / steps;
        host->Play({0, ScriptEvent::Kind::Move, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
        host->StepFrames(1);
    }
    host->Play({0, ScriptEvent::Kind::Release});
    host->StepFrames(1);
}

platform::GameObject* HostTest::Find(const std::string& nameOrPath) {
    return host->world().Find(nameOrPath);
}

TempAssets::TempAssets() : dir_(MakeTempDir("quibble-assets-")) {
    previous_ = platform::Config::AssetsDir();
    platform::Config::SetAssetsDir(dir_);
    platform::Prototypes::Clear();
}

TempAssets::~TempAssets() {
    platform::Config::SetAssetsDir(previous_);
    // Cleared on the way in and out, so prototypes from one folder do not serve the other.
    platform::Prototypes::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) {
    const auto path = std::filesystem::path(dir_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
