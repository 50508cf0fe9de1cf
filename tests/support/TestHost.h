#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "platform/ComponentRegistry.h"
#include "support/TempDir.h"

// A fresh data directory per test, the capture log, and the in-process headless host, which
// loads the real scenes and templates. Statics are reset when the host goes away.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as `quibble --headless` would; `beforeScene` can change settings first.
    GameHost& StartGame(const std::string& firstScene = "LoadingScene",
                        const std::function<void()>& beforeScene = {});
    // A host with no scene, for tests that build their objects in code.
    GameHost& StartEmpty();
    void StopGame();

    // Press, drag through and release in world units, one frame each step.
    void Tap(float x, float y);
    void Drag(float x0, float y0, float x1, float y1, int steps = 10);
    // The active object by name or path, or nullptr.
    platform::GameObject* Find(const std::string& nameOrPath);

    std::string dataDir;
    std::unique_ptr<GameHost> host;
};

// Registers a test-only component type once per process.
template <class T>
void RegisterTestComponent(const std::string& name, int order = 0) {
    if (!platform::ComponentRegistry::Get().Has(name)) {
        platform::ComponentRegistry::Get().Register<T>(name, order);
    }
}

// A temporary assets folder holding the given files, made current for the test's lifetime.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    void Write(const std::string& relativePath, const std::string& text);
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string previous_;
};

// Host tests name it unqualified.
using testing_support::MakeTempDir;
