/*
 * Takes DataManager through loading, daily counting, saving and recovery, comparing the record in
 * memory with the text in the store. A typical test seeds the store, calls LoadData and reads both
 * back, with today being 05/03/2025, day first. The store outlives a single component within a
 * test, so adding another DataManager stands for a new start of the game. Saving depends on a load
 * that succeeded, which the tests on unreadable records rely on.
 */
#include "core/DataManager.h"

#include "support/GameTestHost.h"

namespace {

class DataManagerTest : public GameTest {
protected:
    DataManager* dm = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        StartEmpty();
        // Adding the component does not read the store, so tests can still seed a record before
        // they call LoadData.
        dm = world().CreateObject("Data")->AddComponent<DataManager>();
    }
    std::string Stored() { return store().GetString(DataManager::kKey, "<none>"); }
    // Its values differ from a new record's (level 6, language 2, music volume 0), so a loaded
    // record can be told from a fresh one. The date goes in unchecked, which lets callers build an
    // unreadable record with it.
    static std::string Played(const std::string& lastOpen, int days = 4) {
        return R"({"isNew":false,"volumeMusic":0,"volumeSound":80,"isVibrate":false,)"
               R"("curLanguage":2,"level":6,"coin":0,"timeInstall":"01/01/2025",)"
               R"("timeLastOpen":")" +
               lastOpen + R"(","daysPlayed":)" + std::to_string(days) + "}";
    }
};

TEST_F(DataManagerTest, FirstStartWritesANewRecordAtOnce) {
    EXPECT_EQ(DataManager::Instance, dm);
    dm->LoadData();
    EXPECT_TRUE(dm->isLoaded);
    EXPECT_EQ(Stored(), R"({"isNew":true,"volumeMusic":80,"volumeSound":80,"isVibrate":true,)"
                        R"("curLanguage":0,"level":0,"coin":0,"timeInstall":"05/03/2025",)"
                        R"("timeLastOpen":"05/03/2025","daysPlayed":1})");
}

TEST_F(DataManagerTest, DaysPlayedByLastOpenDate) {
    // All cases start from 4 days. A launch on a later day adds one however long the gap: 28/02 is
    // five days back and still gives 5. It also shows that dates are not compared as text, where
    // "28" would sort after "05".
    struct Case {
        std::string lastOpen;
        int days;
    };
    // Yesterday, today, a clock set back, and a month boundary.
    for (const Case& k : std::vector<Case>{
             {"04/03/2025", 5}, {"05/03/2025", 4}, {"06/03/2025", 4}, {"28/02/2025", 5}}) {
        // An unloaded manager writes nothing, so the previous one cannot save over the text seeded
        // next.
        dm->isLoaded = false;
        store().SetString(DataManager::kKey, Played(k.lastOpen));
        dm = world().CreateObject("Data")->AddComponent<DataManager>();
        dm->LoadData();
        EXPECT_EQ(dm->gameSave->daysPlayed, k.days) << k.lastOpen;
        EXPECT_EQ(dm->gameSave->timeLastOpen, "05/03/2025");
        EXPECT_EQ(dm->gameSave->level, 6);
        EXPECT_EQ(dm->gameSave->curLanguage, Language::Korean);
        EXPECT_EQ(Stored(), dm->gameSave->ToText());
    }
}

TEST_F(DataManagerTest, DaysPlayedHoldsAtTheIntegerLimit) {
    // Yesterday's date would normally add a day; at INT32_MAX the count stays put instead of
    // overflowing, while the date still moves on.
    store().SetString(DataManager::kKey, Played("04/03/2025", INT32_MAX));
    dm->LoadData();
    EXPECT_EQ(dm->gameSave->daysPlayed, INT32_MAX);
    EXPECT_EQ(dm->gameSave->timeLastOpen, "05/03/2025");
}

TEST_F(DataManagerTest, RecordNeverPlayedIsDropped) {
    std::string old = Played("01/03/2025");
    // 13 is the length of "isNew":false with its quotes, so just that pair is swapped.
    old.replace(old.find("\"isNew\":false"), 13, "\"isNew\":true");
    store().SetString(DataManager::kKey, old);
    dm->LoadData();
    EXPECT_EQ(dm->gameSave->ToText(), GameSave().ToText());
    EXPECT_EQ(dm->gameSave->level, 0);
}

TEST_F(DataManagerTest, SecondLoadChangesNothing) {
    store().SetString(DataManager::kKey, Played("04/03/2025"));
    dm->LoadData();
    // Four days later, a load that ran again would count a sixth day and bring level 6 back from
    // the store.
    platform::Device::SetNowForTest(LocalTimeOf(2025, 3, 9));
    dm->gameSave->level = 9;
    dm->LoadData();
    EXPECT_EQ(dm->gameSave->daysPlayed, 5);
    EXPECT_EQ(dm->gameSave->level, 9);
}

TEST_F(DataManagerTest, NothingIsWrittenBeforeTheLoad) {
    // Before the load the manager already holds a blank record, and saving it here would replace a
    // stored game.
    dm->SaveGame();
    dm->OnPause(true);
    dm->OnQuit();
    EXPECT_FALSE(store().HasKey(DataManager::kKey));
}

TEST_F(DataManagerTest, SavesOnPauseResumeAndQuit) {
    dm->LoadData();
    dm->gameSave->level = 3;
    world().SendPause(true);
    EXPECT_NE(Stored().find("\"level\":3"), std::string::npos);
    dm->gameSave->level = 4;
    world().SendPause(false);
    EXPECT_NE(Stored().find("\"level\":4"), std::string::npos);
    dm->gameSave->level = 5;
    world().SendQuit();
    EXPECT_NE(Stored().find("\"level\":5"), std::string::npos);
}

TEST_F(DataManagerTest, UnreadableRecordIsKeptAndNeverOverwritten) {
    // The samples are cut-off JSON, valid JSON with its date in another form, and a short record
    // whose timeInstall is no date.
    for (std::string bad : {std::string("{\"level\":"), Played("2025-03-04"),
                            std::string(R"({"isNew":false,"timeInstall":"x"})")}) {
        platform::Log::ClearCapture();
        store().SetString(DataManager::kKey, bad);
        dm = world().CreateObject("Data")->AddComponent<DataManager>();
        dm->LoadData();
        EXPECT_FALSE(dm->isLoaded);
        EXPECT_TRUE(dm->loadFailed());
        EXPECT_TRUE(platform::Log::ContainsError("cannot be read")) << bad;
        ASSERT_TRUE(dm->gameSave);
        EXPECT_TRUE(dm->gameSave->isNew);  // this run plays on a new record
        // Marks the record in memory: a second LoadData has to leave it alone, and neither save
        // may reach the store.
        dm->gameSave->level = 2;
        dm->SaveGame();
        dm->OnQuit();
        dm->LoadData();
        EXPECT_EQ(Stored(), bad);
        EXPECT_EQ(dm->gameSave->level, 2);
    }
}

TEST_F(DataManagerTest, EachSaveKeepsALastGoodCopy) {
    store().SetString(DataManager::kKey, Played("04/03/2025"));
    dm->LoadData();
    dm->gameSave->level = 8;
    dm->SaveGame();
    EXPECT_NE(Stored().find("\"level\":8"), std::string::npos);
    EXPECT_EQ(store().GetString(DataManager::kLastGoodKey), Stored());
}

// A main record that does not read is played from its last good copy, and saved again; only
// when both are damaged does the run start afresh (without writing over either).
TEST_F(DataManagerTest, UnreadableRecordFallsBackToItsLastGoodCopy) {
    const std::string good = Played("04/03/2025");
    const std::string damaged = "{\"isNew\":false,\"level\":";
    struct Case {
        std::string lastGood;
        bool recovered;
    };
    for (const Case& k :
         std::vector<Case>{{good, true}, {"{\"level\":", false}, {Played("2025-03-04"), false}}) {
        platform::Log::ClearCapture();
        store().SetString(DataManager::kKey, damaged);
        store().SetString(DataManager::kLastGoodKey, k.lastGood);
        // Removed so that the copy checked below can only come from this round.
        store().DeleteKey(DataManager::kUnreadableKey);
        dm = world().CreateObject("Data")->AddComponent<DataManager>();
        dm->LoadData();
        EXPECT_EQ(dm->isLoaded, k.recovered) << k.lastGood;
        EXPECT_EQ(dm->loadFailed(), !k.recovered);
        EXPECT_TRUE(platform::Log::ContainsError("cannot be read"));
        if (k.recovered) {
            EXPECT_TRUE(platform::Log::ContainsError("the last good copy is played"));
            EXPECT_EQ(dm->gameSave->level, 6);
            // The recovered copy goes through the same daily count as a normal load: 4 days, last
            // opened yesterday, gives 5.
            EXPECT_EQ(dm->gameSave->daysPlayed, 5);
            EXPECT_EQ(Stored(), dm->gameSave->ToText());
            // The damaged text is set aside under its own key, because the recovered record has
            // just replaced it under the main one.
            EXPECT_EQ(store().GetString(DataManager::kUnreadableKey), damaged);
        } else {
            EXPECT_TRUE(dm->gameSave->isNew);
            dm->OnQuit();
            EXPECT_EQ(Stored(), damaged);
            EXPECT_EQ(store().GetString(DataManager::kLastGoodKey), k.lastGood);
        }
    }
}

TEST_F(DataManagerTest, MissingRecordAtSaveTime) {
    dm->LoadData();
    auto live = dm->gameSave;
    live->level = 7;
    dm->gameSave.reset();
    dm->SaveGame();
    EXPECT_TRUE(platform::Log::ContainsError("Game Save is null, backup complete"));
    // Compares pointers: the manager puts back the very record it had loaded, so the level set
    // after loading is still in it.
    EXPECT_EQ(dm->gameSave, live);
    EXPECT_NE(Stored().find("\"level\":7"), std::string::npos);

    auto fresh = world().CreateObject("Data")->AddComponent<DataManager>();
    // Set by hand to get past the check that blocks saving before a load. With no load there is no
    // backup, so a new record overwrites the level 7 one.
    fresh->isLoaded = true;
    fresh->gameSave.reset();
    fresh->SaveGame();
    EXPECT_TRUE(platform::Log::ContainsError("gameSave is null, backup uncomplete. Reset data"));
    EXPECT_EQ(Stored(), GameSave().ToText());
}

TEST_F(DataManagerTest, CopyOfTheComponentHasItsOwnRecord) {
    // The copy must duplicate the record itself; sharing the pointer would make level 12 show up
    // in the original.
    DataManager copy(*dm);
    copy.gameSave->level = 12;
    EXPECT_EQ(dm->gameSave->level, 0);
}

}  // namespace
