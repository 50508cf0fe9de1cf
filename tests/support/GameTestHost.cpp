/*
 * Boots the game into a repeatable state for scene tests and waits for its levels. SetUp pins the
 * clock and the device language, Boot starts the loading scene with recording ads and then gives
 * the manager a generated catalogue, and EnterLevel steps frames until a new scene holds its
 * puzzle. Boot or BootAt comes before EnterLevel, since the test levels reach the manager only
 * near the end of Boot.
 */
#include "support/GameTestHost.h"

#include "platform/Prototype.h"

std::vector<LevelData> TestCatalogue(int count) {
    RegisterTestComponent<TestPuzzle>("TestPuzzle");
    // Parsed once per process; the levels of every catalogue share this one const prototype.
    static const std::shared_ptr<const platform::Prototype> proto = [] {
        platform::Json root = {
            {"root",
             {{"name", "TestLevel"},
              {"components", {{{"type", "TestPuzzle"}, {"hint", "@hint"}}}},
              {"children", {{{"id", "hint"}, {"name", "Hint"}, {"active", false}}}}}}};
        return platform::Prototypes::Parse("test/level.json", root);
    }();
    std::vector<LevelData> levels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        levels[static_cast<size_t>(i)].level = i + 1;
        levels[static_cast<size_t>(i)].prefabs.path = "test/level.json";
        levels[static_cast<size_t>(i)].prefabs.proto = proto;
    }
    return levels;
}

void GameTest::SetUp() {
    HostTest::SetUp();
    platform::Device::SetNowForTest(LocalTimeOf(2025, 3, 5));
    platform::Device::SetSystemLanguageForTest(10);
}

void GameTest::TearDown() {
    HostTest::TearDown();
    // Cleared after the host has gone down under the fixed clock, so that no override leaks into
    // the next test.
    platform::Device::SetNowForTest(std::nullopt);
    platform::Device::SetSystemLanguageForTest(std::nullopt);
}

std::string GameTest::PlayedRecord(int counter) {
    return R"({"isNew":false,"volumeMusic":80,"volumeSound":80,"isVibrate":true,)"
           R"("curLanguage":0,"level":)" +
           std::to_string(counter) +
           R"(,"coin":0,"timeInstall":"01/03/2025","timeLastOpen":"04/03/2025",)"
           R"("daysPlayed":3})";
}

void GameTest::Boot(int levels, const std::function<void()>& before,
                    const std::function<void(GameManager&)>& tweak) {
    StartGame("LoadingScene", [&] {
        // The recorder is in place before `before` runs, so that callback can already turn a fill
        // off.
        ads = RecordingAds::Install();
        if (before) {
            before();
        }
    });
    gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    gm->SetCatalogue(TestCatalogue(levels));
    if (tweak) {
        tweak(*gm);
    }
}

void GameTest::BootAt(int counter, int levels, const std::function<void(GameManager&)>& tweak) {
    Boot(
        levels,
        [counter] { platform::SettingsStore::Main().SetString("GameSave", PlayedRecord(counter)); },
        tweak);
}

void GameTest::EnterLevel(float maxSeconds) {
    // A scene that already stands does not count: the id must change too.
    const platform::ObjectId before = scene() ? scene()->Id() : platform::ObjectId{};
    ASSERT_TRUE(Until(
        [&] {
            GameSceneManager* g = scene();
            return g && g->Id() != before && g->curGameplay;
        },
        maxSeconds))
        << "no level was built";
}
