#pragma once
// Scene tests of the game: the host fixture with a fixed local clock and device language,
// and a catalogue of test levels on a test-only puzzle.
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "core/DataManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "puzzles/GameplayBase.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/LevelData.h"
#include "support/RecordingAds.h"
#include "support/TestHost.h"
#include "support/WaitUntil.h"

inline platform::Device::TimePoint LocalTimeOf(int y, int m, int d, int hour = 12) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// A puzzle that never wins by itself; tests call Win paths directly.
class TestPuzzle : public GameplayBase {
public:
    static void Describe(platform::FieldTable<TestPuzzle>& t) { t.Base<GameplayBase>(); }
};

// `count` levels numbered 1..count (a number keys its texts), all on one test template whose
// puzzle has a hidden hint object.
std::vector<LevelData> TestCatalogue(int count);

class GameTest : public HostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts at the loading scene with `levels` test levels and a recording ad SDK. `before`
    // runs before the scene (store contents, settings); `tweak` right after its creation step.
    void Boot(int levels = 30, const std::function<void()>& before = {},
              const std::function<void(GameManager&)>& tweak = {});
    // Boots with a played record at the given level counter.
    void BootAt(int counter, int levels = 30, const std::function<void(GameManager&)>& tweak = {});
    // Runs until a new gameplay scene has built its level.
    void EnterLevel(float maxSeconds = 10);
    GameSceneManager* scene() { return GameSceneManager::Instance; }
    GameSave& save() { return *DataManager::Instance->gameSave; }
    static std::string PlayedRecord(int counter);
    bool Active(const platform::ObjectRef<platform::GameObject>& go) {
        return go && go->IsActiveInTree();
    }

    std::shared_ptr<RecordingAds> ads;
    GameManager* gm = nullptr;

    platform::World& world() { return host->world(); }
    static platform::SettingsStore& store() { return platform::SettingsStore::Main(); }
    void Frames(int n) { host->StepFrames(n); }
    void Seconds(float s) { host->StepSeconds(s); }
    bool Until(const std::function<bool()>& p, float maxSeconds = 10) {
        return host->StepUntil(p, maxSeconds);
    }
    // For flags set by SDK workers in real time, which game-time frames can outrun.
    static bool WaitReal(const std::function<bool()>& p, int wallMs = 10000) {
        return testing_support::WaitUntil(p, std::chrono::milliseconds(wallMs));
    }
    // The same path a player's tap takes: a script's click, the pointer pressed on the
    // object's centre and released a frame later, through the UI hit test.
    void TapOn(const std::string& name) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Click;
        e.text = name;
        e.time = platform::Clock::gameTime;
        host->AddScript({e});
        Frames(3);
    }
};
