/*
 * Looks texts up by key in the current language and checks the fallbacks, the log lines and the
 * label refresh that go with it. LoadFromTexts puts several named tables into one lookup, and Get
 * then answers from it. Language, texts and hook are static, so the fixture resets around each
 * test; it also empties the log capture, because tests search or count its lines.
 */
#include "scene/Localization.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Reset();
        platform::Log::SetEcho(false);
        platform::Log::ClearCapture();
    }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, CurrentLanguageWithFallbacks) {
    Localization::LoadFromTexts({{"ui.csv", "key,en,vi\r\nok,OK,Được\r\nonly,Only\r\n"},
                                 {"levels.csv", "key,en,vi\nText_Level_1,Tap it,Chạm\n"}});
    EXPECT_EQ(Localization::Get("ok"), "OK");
    Localization::SetLanguage(Language::Vietnamese);
    EXPECT_EQ(Localization::Current(), Language::Vietnamese);
    EXPECT_EQ(Localization::Get("ok"), "Được");  // carriage return dropped
    EXPECT_EQ(Localization::Get("Text_Level_1"), "Chạm");
    EXPECT_EQ(Localization::Get("only"), "Only");        // English
    EXPECT_EQ(Localization::Get("nothing"), "nothing");  // the key
    // Asking again for the same missing key must not log again, which the count of 1 below proves.
    Localization::Get("nothing");
    int warnings = 0;
    for (const auto& line : platform::Log::Captured()) {
        warnings += line.text.find("\"nothing\"") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(platform::Log::Contains("\"only\""));
}

TEST_F(LocalizationTest, RepeatedKeyAcrossTablesIsReported) {
    Localization::LoadFromTexts({{"ui.csv", "h\na,1"}, {"levels.csv", "h\nb,2\na,3\nc,4"}});
    EXPECT_TRUE(platform::Log::ContainsError("levels.csv: line 3"));
    EXPECT_EQ(Localization::Get("a"), "1");
    EXPECT_EQ(Localization::Get("b"), "2");
    EXPECT_FALSE(Localization::Has("c"));
}

TEST_F(LocalizationTest, LanguageChangeRefreshesLabels) {
    int refreshed = 0;
    // The new hook captures a local by reference, so the earlier one must be put back before the
    // test returns.
    auto previous = Localization::refreshLabels;
    Localization::refreshLabels = [&] { ++refreshed; };
    Localization::SetLanguage(Language::Korean);
    EXPECT_EQ(refreshed, 1);
    Localization::refreshLabels = previous;
}

// The texts of the hint notice and of the ad views exist in all ten languages, each its own.
TEST_F(LocalizationTest, HintAndAdTextsInEveryLanguage) {
    for (const char* key :
         {"UI_NoVideo", "Ad_Countdown", "Ad_Skip", "Ad_PitchRewarded", "Ad_PitchInterstitial"}) {
        const std::string english = Localization::Get(key, Language::English);
        for (int l = 0; l <= static_cast<int>(Language::German); ++l) {
            const std::string text = Localization::Get(key, static_cast<Language>(l));
            EXPECT_FALSE(text.empty()) << key << " " << l;
            EXPECT_NE(text, key) << l;
            if (l != 0) {
                // A missing translation would fall back to English, so equality with the English
                // text exposes it.
                EXPECT_NE(text, english) << key << " " << l;
            }
        }
        // Comparing two booleans demands {0} in the countdown text and forbids it in the other
        // four.
        EXPECT_EQ(std::string(key) == "Ad_Countdown", english.find("{0}") != std::string::npos);
    }
}

}  // namespace
