/*
 * Fixes the stored form of the save record and of the dates inside it. ToText writes the fields in
 * a set order; FromText lays the keys it finds over the defaults and throws when a value has the
 * wrong type or range. A new record takes its dates from the device clock, so the fixture holds
 * that clock at 5 March 2025 and lets go of it after each test.
 */
#include "core/GameSave.h"

#include <gtest/gtest.h>

#include <clocale>

#include "core/CivilDate.h"
#include "platform/Device.h"

namespace {

// Converts a local calendar date to a clock value: tm counts years from 1900 and months from 0.
// Midday keeps the result well away from the change of day.
platform::Device::TimePoint LocalMidday(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class GameSaveTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Device::SetNowForTest(LocalMidday(2025, 3, 5)); }
    // The fixed time is static, so it would otherwise carry over into later tests.
    void TearDown() override { platform::Device::SetNowForTest(std::nullopt); }
};

TEST_F(GameSaveTest, NewRecordIsStoredExactly) {
    GameSave s;
    EXPECT_EQ(s.ToText(), R"({"isNew":true,"volumeMusic":80,"volumeSound":80,"isVibrate":true,)"
                          R"("curLanguage":0,"level":0,"coin":0,"timeInstall":"05/03/2025",)"
                          R"("timeLastOpen":"05/03/2025","daysPlayed":1})");
}

TEST_F(GameSaveTest, RoundTripKeepsEveryField) {
    GameSave s;
    s.isNew = false;
    s.volumeMusic = 0;
    s.volumeSound = 80;
    s.isVibrate = false;
    s.curLanguage = Language::German;
    s.level = 17;
    s.coin = -3;
    s.timeInstall = "31/12/2024";
    s.daysPlayed = 9;
    GameSave r = GameSave::FromText(s.ToText());
    // Comparing whole texts covers every field at once; values off the default, such as coin -3,
    // would reveal a field that was lost.
    EXPECT_EQ(r.ToText(), s.ToText());
    EXPECT_EQ(r.curLanguage, Language::German);
}

TEST_F(GameSaveTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    GameSave r = GameSave::FromText(R"({"level":4,"extra":[1,2],"isNew":false})");
    EXPECT_EQ(r.level, 4);
    EXPECT_FALSE(r.isNew);
    EXPECT_EQ(r.volumeMusic, 80);
    EXPECT_EQ(r.timeLastOpen, "05/03/2025");
    EXPECT_EQ(r.daysPlayed, 1);
}

TEST_F(GameSaveTest, UnreadableTextsNameTheirFault) {
    struct Case {
        std::string text, mention;
    };
    // Numbers are neither converted nor cut to 32 bits. 4294967296 is 2^32 and would be cut to 0,
    // 18446744073709551615 would become -1, and 2147483648 and -2147483649 lie one step outside
    // the range. The message has to name the key at fault.
    for (const Case& k : std::vector<Case>{{"{not json", "GameSave"},
                                           {"[1,2]", "object"},
                                           {R"({"level":"3"})", "level"},
                                           {R"({"level":2.5})", "level"},
                                           {R"({"isNew":1})", "isNew"},
                                           {R"({"level":4294967296})", "level"},
                                           {R"({"level":2147483648})", "level"},
                                           {R"({"level":18446744073709551615})", "level"},
                                           {R"({"daysPlayed":-2147483649})", "daysPlayed"},
                                           {R"({"timeInstall":5})", "timeInstall"}}) {
        try {
            GameSave::FromText(k.text);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << k.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(k.mention), std::string::npos) << e.what();
        }
    }
}

TEST(CivilDate, FixedFormWhateverTheLocale) {
    // A locale with other separators must not change the stored form.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatDate({2025, 3, 5}), "05/03/2025");
    // The year is padded to four digits, so the text always has the same width.
    EXPECT_EQ(FormatDate({812, 11, 30}), "30/11/0812");
    // The locale belongs to the whole process, so it is put back for later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(ParseDate("29/02/2024"), (CivilDate{2024, 2, 29}));
    // Parsing is strict: 29 February needs a leap year, day and month need two digits, the
    // separator must be a slash, and nothing may stand before or after the date.
    for (std::string bad : {"29/02/2025", "5/3/2025", "05-03-2025", "2025/03/05", "05/13/2025",
                            "00/01/2025", " 05/03/2025", "05/03/20255", "0a/03/2025", ""}) {
        EXPECT_THROW(ParseDate(bad), std::invalid_argument) << bad;
    }
}

TEST(CivilDate, WholeDaysBetweenDates) {
    EXPECT_EQ(CivilDate({1970, 1, 1}).DaysSinceEpoch(), 0);
    // 2025 has no 29 February, so the two dates are one day apart.
    EXPECT_EQ(CivilDate({2025, 3, 1}).DaysSinceEpoch() - CivilDate({2025, 2, 28}).DaysSinceEpoch(),
              1);
    EXPECT_EQ(CivilDate({2025, 1, 1}).DaysSinceEpoch() - CivilDate({2024, 12, 31}).DaysSinceEpoch(),
              1);
}

TEST_F(GameSaveTest, TodayComesFromTheDeviceClock) {
    EXPECT_EQ(Today(), (CivilDate{2025, 3, 5}));
    platform::Device::SetNowForTest(LocalMidday(2024, 12, 31));
    // The date is read when a record is made, so the moved clock shows at once.
    EXPECT_EQ(GameSave().timeInstall, "31/12/2024");
}

}  // namespace
