/*
 * Runs the game's start sequence in a test host and checks what each stage leaves behind. Boot or
 * BootAt brings up the loading scene, a hook passed to Boot prepares settings or the stored record
 * for that start, Frames and Seconds advance time, and EnterLevel carries on into the gameplay
 * scene. The save record is loaded on the first frame, so whatever should affect loading has to be
 * in place before the first Frames call. Checks then compare the record in memory, the text in the
 * store, the level order and what the scene shows, which can differ from one another at a given
 * moment.
 */
#include "core/RemoteConfig.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "scene/LoadingScene.h"
#include "scene/Localization.h"
#include "support/GameTestHost.h"
#include "telemetry/ServerLogger.h"

namespace {

using BootTest = GameTest;

// Lists the authored level numbers in the current play order, so a reordered catalogue can be
// compared with a plain list.
std::vector<int> Numbers(const GameManager& gm) {
    std::vector<int> v;
    for (const auto& e : gm.levels) {
        v.push_back(e.level);
    }
    return v;
}

TEST_F(BootTest, FirstStartBootsIntoTheFirstLevel) {
    Boot();
    // Read while the loading scene is still there; the game time is compared with it only after
    // the switch to gameplay.
    const float loadTime = world().FindFirst<LoadingScene>()->loadTime;
    EXPECT_EQ(world().ActiveSceneName(), "LoadingScene");
    ASSERT_TRUE(RemoteConfig::CONFIG);  // installed at the controller's creation
    // No record exists yet, because the load that writes the first one happens in the first frame.
    EXPECT_FALSE(store().HasKey("GameSave"));
    Frames(1);
    // The first frame: record loaded and written, built-in order applied, 60 fps asked.
    EXPECT_TRUE(DataManager::Instance->isLoaded);
    EXPECT_EQ(store().GetString("GameSave"), GameSave().ToText());
    EXPECT_EQ(platform::Clock::targetFrameRate, 60);
    // The built-in order names 16 levels, 1 to 6 in the sequence above. The unnamed ones follow in
    // ascending order: 8, 10, 12 and 14 first, then 21 to 30.
    EXPECT_EQ(Numbers(*gm),
              (std::vector<int>{1, 5, 3,  17, 15, 13, 11, 7,  9,  18, 19, 16, 20, 2,  4,
                                6, 8, 10, 12, 14, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    EnterLevel();
    EXPECT_EQ(world().ActiveSceneName(), "GameplayScene");
    EXPECT_GE(platform::Clock::gameTime, loadTime);
    EXPECT_EQ(scene()->questionText->text, Localization::Get("Text_Level_1"));
    EXPECT_EQ(scene()->levelText->text, "1");
    EXPECT_TRUE(Active(scene()->buttonHintFree));
    EXPECT_FALSE(Active(scene()->buttonHintAds));
    EXPECT_FALSE(Active(scene()->buttonPre));
    EXPECT_FALSE(Active(scene()->buttonNext));
    EXPECT_EQ(scene()->hand, scene()->handFree);
    EXPECT_FALSE(save().isNew);           // cleared in memory ...
    EXPECT_EQ(ads->Count("banner"), 0);   // counter 0 is below the banner level
    EXPECT_EQ(ads->Count("appopen"), 0);  // and below the app-open level
    EXPECT_TRUE(GameManager::isLoadRemote);
    host->Shutdown();  // ... and stored by the save on quit
    EXPECT_NE(store().GetString("GameSave").find("\"isNew\":false"), std::string::npos);
}

TEST_F(BootTest, TheVersionCodeOfTheVersionNameReachesTheTelemetryClient) {
    Boot(30, [] {
        // Starts from the settings already in place and changes one key, so the rest of the
        // configuration the boot needs stays as it was.
        platform::Json root = platform::Config::Root();
        root["versionName"] = "2.7.3";
        platform::Config::Set(root, platform::Config::Source());
    });
    Frames(1);
    ASSERT_NE(ServerLogger::Instance, nullptr);
    // The code is the second piece of the name: "2.7.3" gives 7, neither 2 nor 3.
    EXPECT_EQ(ServerLogger::Instance->appVersion, 7);
}

TEST_F(BootTest, NewRecordTakesTheDeviceLanguageAndPlayedOneKeepsItsOwn) {
    Boot(5, [] { platform::Device::SetSystemLanguageForTest(39); });
    Frames(1);
    EXPECT_EQ(save().curLanguage, Language::Vietnamese);
    EXPECT_EQ(Localization::Current(), Language::Vietnamese);
    // Not stored until the next save.
    EXPECT_NE(store().GetString("GameSave").find("\"curLanguage\":0"), std::string::npos);

    BootAt(1, 5);
    // Comes after BootAt but before the first frame, so the device language is already different
    // when the played record is loaded. The record must win.
    platform::Device::SetSystemLanguageForTest(22);
    Frames(1);
    EXPECT_EQ(save().curLanguage, Language::English);
    EXPECT_EQ(Localization::Current(), Language::English);
}

TEST_F(BootTest, StoredLanguageOutsideTheTenFallsBackToTheDevice) {
    // Ten languages use the values 0 to 9, so 10 is the first one above the range and -1 the first
    // below it.
    for (int stored : {10, -1, INT32_MAX}) {
        Boot(5, [stored] {
            platform::Device::SetSystemLanguageForTest(39);
            std::string record = PlayedRecord(1);
            // The 14 characters replaced are the quoted key and its colon. The old value is left
            // behind and becomes the value of a new key "x", which reading ignores:
            // "curLanguage":0 turns into "curLanguage":10,"x":0.
            record.replace(record.find("\"curLanguage\":"), 14,
                           "\"curLanguage\":" + std::to_string(stored) + ",\"x\":");
            platform::SettingsStore::Main().SetString("GameSave", record);
        });
        Frames(1);
        EXPECT_EQ(save().curLanguage, Language::Vietnamese) << stored;
        EXPECT_EQ(Localization::Current(), Language::Vietnamese) << stored;
        // The level survives, so a bad language costs only the language and not the whole record.
        EXPECT_EQ(save().level, 1) << stored;
    }
}

TEST_F(BootTest, OrderAtTheFirstGameplayStart) {
    struct Case {
        std::string order;
        // Expected levels at the first positions; later positions are not compared.
        std::vector<int> head;
        bool fails;
    };
    // A repeated number is not refused as such: "2,2,3" applies while "1,1" fails. The failing
    // cases expect 1, 2, 3, 4, 5, which is the authored order and not the built-in one applied in
    // the first frame, so a failed order also undoes the earlier one.
    const std::vector<Case> cases = {
        {"3", {3, 1, 2, 4, 5}, false},
        {"2,2,3", {2, 2, 3, 4, 5}, false},
        {"1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14",
         {1, 5, 3, 17, 15, 13, 11, 7, 9, 18},
         false},
        {"1,,2", {1, 2, 3, 4, 5}, true},
        {"1,2,", {1, 2, 3, 4, 5}, true},
        {"0", {1, 2, 3, 4, 5}, true},
        {"31", {1, 2, 3, 4, 5}, true},
        {"1,1", {1, 2, 3, 4, 5}, true},
        {"", {1, 2, 3, 4, 5}, true},
    };
    for (const Case& k : cases) {
        Boot();
        // The remote order arrives just before the gameplay scene's first frame.
        world().onSceneLoaded = [&](const std::string& name) {
            if (name == "GameplayScene") {
                RemoteConfig::CONFIG->levelOrder = k.order;
            }
        };
        EnterLevel();
        const std::vector<int> all = Numbers(*gm);
        // Needs a catalogue at least as long as the expected head; the longest head is 10 of 30
        // levels.
        const std::vector<int> head(all.begin(), all.begin() + static_cast<long>(k.head.size()));
        EXPECT_EQ(head, k.head) << k.order;
        EXPECT_EQ(platform::Log::ContainsError("Level order"), k.fails) << k.order;
        // The failed order leaves the authored one; the level screen still works.
        EXPECT_EQ(scene()->questionText->text,
                  Localization::Get("Text_Level_" + std::to_string(k.head[0])));
        // Without this, an error logged by one case would still be found when the next case is
        // checked.
        platform::Log::ClearCapture();
    }
}

TEST_F(BootTest, OrderIsAppliedOncePerRun) {
    Boot();
    EnterLevel();
    // If applied again, this order would put level 3 first.
    RemoteConfig::CONFIG->levelOrder = "3";
    scene()->NextLevel();
    EnterLevel();
    EXPECT_EQ(gm->levels[0].level, 1);  // the later start keeps the order
    // The label is the counter plus one: NextLevel moved the counter from 0 to 1.
    EXPECT_EQ(scene()->levelText->text, "2");
}

TEST_F(BootTest, BarFillsOverTheLoadingTimeAndAppOpenIsOfferedPastTheFirstLevels) {
    // Counters 1 and 2 lie on either side of the point where the app-open ad starts to be offered.
    for (int counter : {0, 1, 2, 5}) {
        BootAt(counter);
        auto* loading = world().FindFirst<LoadingScene>();
        ASSERT_NE(loading, nullptr);
        // Fixes the loading time before any frame runs. The two waits below add up to 2.95 s, just
        // short of it, so the loading scene must still be active after both.
        loading->loadTime = 3;
        Seconds(1.5f);
        const float half = loading->progressBar->fillAmount;
        EXPECT_GT(half, 0.1f);
        EXPECT_LT(half, 0.98f);
        EXPECT_EQ(world().ActiveSceneName(), "LoadingScene");
        EXPECT_EQ(ads->Count("appopen"), counter >= 2 ? 1 : 0) << counter;
        Seconds(1.45f);
        EXPECT_EQ(world().ActiveSceneName(), "LoadingScene");
        EXPECT_NEAR(loading->progressBar->fillAmount, 0.98f, 0.01f);
        EnterLevel(0.5f);
        // Entering the level must not offer the ad a second time.
        EXPECT_EQ(ads->Count("appopen"), counter >= 2 ? 1 : 0) << counter;
    }
}

TEST_F(BootTest, ZeroLoadingTimeLetsTheGameplaySceneInAtOnce) {
    Boot();
    auto* loading = world().FindFirst<LoadingScene>();
    loading->loadTime = 0;
    EnterLevel(0.2f);
}

TEST_F(BootTest, GameplaySceneWithoutTheBootGoesToTheLoadingScene) {
    // Boot is bypassed here, so the test installs the recording ads itself.
    StartGame("GameplayScene", [&] { ads = RecordingAds::Install(); });
    // The redirect does not happen during the start itself; it takes the frames that follow.
    EXPECT_EQ(world().ActiveSceneName(), "GameplayScene");
    Frames(2);
    EXPECT_EQ(world().ActiveSceneName(), "LoadingScene");
    EXPECT_NE(DataManager::Instance, nullptr);
}

TEST_F(BootTest, UnreadableRecordStillBootsOnAFreshOne) {
    Boot(5, [] { platform::SettingsStore::Main().SetString("GameSave", "{broken"); });
    EnterLevel();
    EXPECT_TRUE(platform::Log::ContainsError("cannot be read"));
    EXPECT_EQ(scene()->levelText->text, "1");
    host->Shutdown();
    // The save on quit must leave the unreadable text as it was, although the run played on a
    // fresh record.
    EXPECT_EQ(store().GetString("GameSave"), "{broken");
}

TEST_F(BootTest, CounterBeyondTheCatalogueShowsTheFirstPosition) {
    // With five levels the valid counters are 0 to 4. Counter 12 goes back to the first position
    // and is not wrapped: 12 modulo 5 is 2, which would show "3".
    BootAt(12, 5);
    EnterLevel();
    EXPECT_EQ(scene()->levelText->text, "1");
    EXPECT_EQ(scene()->questionText->text, Localization::Get("Text_Level_1"));
    EXPECT_TRUE(scene()->curGameplay);
}

}  // namespace

namespace {

TEST_F(BootTest, SecondLoadingSceneKeepsTheRunsControllerAndRecord) {
    Boot();
    EnterLevel();
    GameManager* first = GameManager::Instance.Get();
    DataManager* data = DataManager::Instance;
    // A field the remote fetch never writes, so a late fetch cannot race the check.
    RemoteConfig::CONFIG->minLevelToRate = 9;
    // Changed after the load, like the config field above (default 5), so a fresh record or a
    // fresh config would show up as a lost value.
    save().level = 4;
    world().LoadSceneNow("LoadingScene");
    Frames(1);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    EXPECT_EQ(DataManager::Instance, data);
    EXPECT_EQ(RemoteConfig::CONFIG->minLevelToRate, 9);
    EXPECT_EQ(save().level, 4);
    EnterLevel();
    // Counter 4 is shown as level 5, so the kept record is also the one the gameplay scene reads.
    EXPECT_EQ(scene()->levelText->text, "5");
}

}  // namespace
