/*
 * Turns small CSV texts into LanguageSystem's key table and looks the fields up again by key and
 * language. A test passes a literal through the fixture's Read, then asks T or inspects
 * languageDict, lineText and eachLine directly. These members are static and outlive a test, so
 * the fixture resets them before and after each one.
 */
#include "scene/LanguageSystem.h"

#include <gtest/gtest.h>

#include "platform/Device.h"

namespace {

class LanguageSystemTest : public ::testing::Test {
protected:
    void SetUp() override { LanguageSystem::Reset(); }
    void TearDown() override {
        LanguageSystem::Reset();
        platform::Device::SetSystemLanguageForTest(std::nullopt);
    }
    static void Read(const std::string& text) {
        platform::TextAsset a{text};
        LanguageSystem::ReadFileText(&a);
    }
    // An empty optional means there is no such field. A blank cell is a present but empty string,
    // as English gets from the row "e,,b".
    static std::optional<std::string> T(const std::string& key, Language l = Language::English) {
        return LanguageSystem::GetText(key, l);
    }
};

TEST_F(LanguageSystemTest, HeaderOnlyTableIsEmpty) {
    Read("key,English,Vietnamese");
    EXPECT_TRUE(LanguageSystem::languageDict.empty());
    EXPECT_FALSE(T("key"));
    EXPECT_EQ(LanguageSystem::lineText, "key,English,Vietnamese");
}

TEST_F(LanguageSystemTest, RowsAndFields) {
    Read("header\nk,a,b\ne,,b\n\"q,x\"\nc,\"x, y\",z\nr,a\r");
    EXPECT_EQ(T("k"), "a");
    EXPECT_EQ(T("k", Language::Vietnamese), "b");
    EXPECT_EQ(T("e"), "");
    EXPECT_EQ(T("e", Language::Vietnamese), "b");
    EXPECT_EQ(T("q"), "x");  // quotes at both ends of the line are trimmed
    // Commas split even inside quotes: c,"x, y",z gives three fields, so z lands in the third
    // language.
    EXPECT_EQ(T("c"), "\"x");
    EXPECT_EQ(T("c", Language::Vietnamese), " y\"");
    EXPECT_EQ(T("c", Language::Korean), "z");
    EXPECT_EQ(T("r"), "a\r");                // a carriage return stays in the last field
    EXPECT_FALSE(T("k", Language::Korean));  // beyond a short row: no text
    // The header counts as a line too: header, k, e, q, c and r make six.
    EXPECT_EQ(LanguageSystem::eachLine.size(), 6u);
}

TEST_F(LanguageSystemTest, TrailingLineFeedAddsTheEmptyKey) {
    Read("h\nk,a\n");
    EXPECT_EQ(LanguageSystem::languageDict.size(), 2u);
    EXPECT_TRUE(LanguageSystem::languageDict.count(""));
    EXPECT_TRUE(LanguageSystem::languageDict.at("").empty());
}

TEST_F(LanguageSystemTest, TenLanguageColumnsInEnumOrder) {
    Read("h\nk,en,vi,ko,zh,ru,it,fr,ja,es,de,extra");
    const char* want[] = {"en", "vi", "ko", "zh", "ru", "it", "fr", "ja", "es", "de"};
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(T("k", static_cast<Language>(i)), want[i]);
    }
    // Eleven fields are kept although the language indexes end at 9, so "extra" is stored but not
    // reached through a language.
    EXPECT_EQ(LanguageSystem::languageDict.at("k").size(), 11u);
}

TEST_F(LanguageSystemTest, RepeatedKeyStopsTheRead) {
    EXPECT_THROW(Read("h\na,1\nb,2\na,3\nc,4"), std::runtime_error);
    // The rows before the repeat stay stored with their first values; there is no rollback.
    EXPECT_EQ(T("a"), "1");
    EXPECT_EQ(T("b"), "2");
    EXPECT_FALSE(T("c"));
    LanguageSystem::Reset();
    EXPECT_THROW(Read("h\n\n\nc,4"), std::runtime_error);  // two empty lines
    EXPECT_FALSE(T("c"));
}

TEST_F(LanguageSystemTest, SecondReadMeetsTheFirstKeysAgain) {
    Read("h\na,1");
    // The new text repeats no key itself, yet without a Reset in between the read throws and b is
    // not stored.
    EXPECT_THROW(Read("h\nb,2"), std::runtime_error);
    EXPECT_FALSE(T("b"));
}

TEST_F(LanguageSystemTest, MissingAssetStoresNothing) {
    EXPECT_THROW(LanguageSystem::ReadFileText(nullptr), std::invalid_argument);
    EXPECT_TRUE(LanguageSystem::eachLine.empty());
}

TEST_F(LanguageSystemTest, DefaultLanguageFromDevice) {
    const std::vector<std::pair<int, Language>> table = {
        {6, Language::Chinese},  {14, Language::French},   {15, Language::German},
        {21, Language::Italian}, {22, Language::Japanese}, {23, Language::Korean},
        {30, Language::Russian}, {34, Language::Spanish},  {39, Language::Vietnamese},
        {10, Language::English}, {28, Language::English},  {40, Language::English},
        {41, Language::English}, {42, Language::English},  {0, Language::English}};
    for (auto [device, want] : table) {
        platform::Device::SetSystemLanguageForTest(device);
        EXPECT_EQ(LanguageSystem::DefaultLanguage(), want) << device;
    }
}

}  // namespace
