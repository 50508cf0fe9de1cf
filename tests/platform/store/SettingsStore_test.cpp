#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
        dir = testing_support::MakeTempDir("quibble-store-");
        path = dir + "/prefs.db";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir, path;
};

TEST_F(SettingsStoreTest, SetsReachDiskOnlyOnSave) {
    {
        platform::SettingsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("GameSave", "{\"level\":3}");
        s.SetString("gone", "x");
        EXPECT_EQ(s.GetString("GameSave"), "{\"level\":3}");
        ASSERT_TRUE(s.Save());
        s.SetString("unsaved", "lost");
        s.DeleteKey("gone");
    }
    platform::SettingsStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetString("GameSave"), "{\"level\":3}");
    EXPECT_TRUE(again.HasKey("gone"));
    EXPECT_FALSE(again.HasKey("unsaved"));
    again.DeleteKey("gone");
    ASSERT_TRUE(again.Save());
    platform::SettingsStore third;
    ASSERT_TRUE(third.Open(path));
    EXPECT_FALSE(third.HasKey("gone"));
}

TEST_F(SettingsStoreTest, AFileThatIsNotADatabaseIsLeftUntouched) {
    const std::string junk = "this is not a database, but somebody's notes\n";
    std::ofstream(path) << junk;
    platform::SettingsStore s;
    EXPECT_FALSE(s.Open(path));
    EXPECT_TRUE(platform::Log::ContainsError("is not a settings database"));
    s.SetString("k", "v");
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.GetString("k"), "v");  // the run goes on in memory
    EXPECT_EQ(platform::ReadTextFile(path), junk);
}

TEST_F(SettingsStoreTest, TextRoundTripsExactly) {
    const std::string tricky = "quote ' and \" and ; DROP TABLE prefs; -- and \xE2\x9C\x93";
    {
        platform::SettingsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString(tricky, tricky);
        ASSERT_TRUE(s.Save());
    }
    platform::SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString(tricky), tricky);
}

}  // namespace
