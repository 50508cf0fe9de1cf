/*
 * Checks how each kind of single instance is created, kept over scene loads, and forgotten.
 * CounterHelper is made on first request, while the others take their Instance when a component is
 * added. The tests add, destroy or reset components in a world and then read Instance, which turns
 * false once its component is gone.
 */
#include <gtest/gtest.h>

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/PersistentSingleton.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "support/TestHost.h"
#include "telemetry/AdjustLogger.h"

namespace {

// Smallest persistent singleton; its value, filled from the scene text, tells which of two copies
// survived.
class OnlyOne : public PersistentSingleton<OnlyOne> {
public:
    int value = 0;
    static void Describe(platform::FieldTable<OnlyOne>& t) { t.Field("value", &OnlyOne::value); }
};

class SingletonTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Lets the scene text name the type, so it has to come before any scene that uses it is
        // loaded.
        RegisterTestComponent<OnlyOne>("TestOnlyOne");
        StartEmpty();
    }
};

TEST_F(SingletonTest, LazyInstanceIsMadeOnceAndSurvivesSceneLoads) {
    TempAssets assets;
    assets.Write("scenes/A.json", R"({"objects": []})");
    CounterHelper* first = CounterHelper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "CounterHelper");
    EXPECT_EQ(CounterHelper::Instance(), first);
    host->world().LoadScene("A");
    host->StepFrames(2);
    EXPECT_EQ(CounterHelper::Instance(), first);
}

TEST_F(SingletonTest, LazyInstanceWithTwoLiveOnesLogsAndTakesTheFirst) {
    auto& world = host->world();
    auto* a = world.CreateObject("a")->AddComponent<CounterHelper>();
    // Makes the lookup forget a component that is still alive, so the final Instance call has to
    // search the world and meets both.
    LazySingleton<CounterHelper>::ResetInstance();
    world.CreateObject("b")->AddComponent<CounterHelper>();
    LazySingleton<CounterHelper>::ResetInstance();
    EXPECT_EQ(CounterHelper::Instance(), a);
    EXPECT_TRUE(platform::Log::ContainsError("There is more than one CounterHelper in the scene."));
}

TEST_F(SingletonTest, PersistentDuplicateDestroysItsWholeObjectAtOnce) {
    TempAssets assets;
    assets.Write(
        "scenes/Boot.json",
        R"({"objects": [{"name": "First", "components": [{"type": "TestOnlyOne", "value": 1}]}]})");
    assets.Write(
        "scenes/Again.json",
        R"({"objects": [{"name": "Second", "components": [{"type": "TestOnlyOne", "value": 2}],
                                  "children": [{"name": "SecondChild"}]}]})");
    auto& world = host->world();
    world.LoadSceneNow("Boot");
    ASSERT_TRUE(OnlyOne::Instance);
    world.LoadScene("Again");
    // The load and the removal of the duplicate, child included, both have to be done within this
    // one frame.
    host->StepFrames(1);
    EXPECT_EQ(OnlyOne::Instance->value, 1);
    EXPECT_EQ(world.FindIncludingInactive("Second"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("SecondChild"), nullptr);
    EXPECT_NE(world.Find("First"), nullptr);
}

TEST_F(SingletonTest, PersistentInstanceGoesMissingWhenDestroyed) {
    auto* one = host->world().CreateObject("x")->AddComponent<OnlyOne>();
    EXPECT_TRUE(OnlyOne::Instance == one);
    host->world().Destroy(&one->gameObject());
    host->StepFrames(1);
    EXPECT_FALSE(OnlyOne::Instance);
    // With the old instance gone, the newcomer is accepted rather than destroyed as a duplicate.
    auto* next = host->world().CreateObject("y")->AddComponent<OnlyOne>();
    EXPECT_TRUE(OnlyOne::Instance == next);
}

// Every Instance, whichever way it is set, goes missing with its component and is forgotten
// by the one static reset, which also leaves nothing a lazy lookup would duplicate.
TEST_F(SingletonTest, EveryInstanceGoesWithItsComponentAndWithTheStaticReset) {
    auto& world = host->world();
    auto* go = world.CreateObject("all");
    auto* one = go->AddComponent<OnlyOne>();
    auto* data = go->AddComponent<DataManager>();
    auto* adjust = go->AddComponent<AdjustLogger>();
    CounterHelper* queue = CounterHelper::Instance();
    ASSERT_TRUE(OnlyOne::Instance == one);
    ASSERT_TRUE(DataManager::Instance == data);
    ASSERT_TRUE(AdjustLogger::Instance == adjust);

    // Only the static references are dropped; the components themselves live on, which is why the
    // queue can be found again below.
    platform::ResetStatics();
    EXPECT_FALSE(OnlyOne::Instance);
    EXPECT_FALSE(DataManager::Instance);
    EXPECT_FALSE(AdjustLogger::Instance);
    EXPECT_EQ(CounterHelper::Instance(), queue);  // found again, not made twice

    // The first AdjustLogger is still alive, but after the reset it no longer holds the place, so
    // this one takes it.
    auto* later = world.CreateObject("later")->AddComponent<AdjustLogger>();
    ASSERT_TRUE(AdjustLogger::Instance == later);
    world.DestroyAtOnce(later);
    // Instance does not fall back to the older logger that still exists.
    EXPECT_FALSE(AdjustLogger::Instance);
}

}  // namespace
