/*
 * Checks how a text of level numbers rearranges a catalogue, and how the numbers and version names
 * are parsed. ApplyPlayOrder puts the named levels first and fills the remaining places with
 * others in ascending order, starting from the authored backup at each call. A bad text throws and
 * leaves the authored order. The parsed pieces and numbers stay with the caller between calls,
 * which is why some tests apply two orders to one catalogue.
 */
#include "core/PlayOrder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Entries stand for catalogue records; each holds its authored number (1-based).
struct Catalogue {
    std::vector<int> levels;
    std::vector<int> backup;
    std::vector<std::string> list;
    std::vector<int32_t> numbers;
    // Levels and backup start out equal, as 1 to size.
    explicit Catalogue(int size) : levels(size) {
        std::iota(levels.begin(), levels.end(), 1);
        backup = levels;
    }
    void Apply(const std::string& text) { ApplyPlayOrder(text, levels, backup, list, numbers); }
    std::vector<int> Head(size_t n) const { return {levels.begin(), levels.begin() + n}; }
};

// Both ends are included: 1 to 6 gives six numbers.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) {
        v.push_back(i);
    }
    return v;
}

TEST(PlayOrder, BuiltInOrderOnThirtyLevels) {
    Catalogue c(30);
    c.Apply("1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6");
    std::vector<int> want = {1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 8, 10, 12, 14};
    for (int i = 21; i <= 30; ++i) {
        want.push_back(i);
    }
    EXPECT_EQ(c.levels, want);
    EXPECT_EQ(c.list.size(), 16u);
    EXPECT_EQ(c.numbers.front(), 1);
}

TEST(PlayOrder, OrdersThatApply) {
    struct Case {
        std::string text;
        int size;
        std::vector<int> want;
    };
    // The catalogue keeps its size, so repeats push other levels out: "2,2,3" on five levels loses
    // level 1, and "4,4,4,4" loses 1, 2 and 3. A plus sign and spaces around a number are
    // accepted.
    const std::vector<Case> cases = {
        {"3", 6, {3, 1, 2, 4, 5, 6}},
        {"2,2,3", 5, {2, 2, 3, 4, 5}},
        {" +2 , 1", 3, {2, 1, 3}},
        {"1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14",
         20,
         {1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 10, 12, 8, 14}},
        {"4,4,4,4", 5, {4, 4, 4, 4, 5}},
    };
    for (const auto& k : cases) {
        Catalogue c(k.size);
        c.Apply(k.text);
        EXPECT_EQ(c.levels, k.want) << k.text;
    }
}

TEST(PlayOrder, SecondApplicationStartsFromAuthoredOrder) {
    Catalogue c(6);
    c.Apply("2,1");
    EXPECT_EQ(c.levels, (std::vector<int>{2, 1, 3, 4, 5, 6}));
    c.Apply("3");
    // Applied on top of "2,1", the order "3" would give 3, 2, 1; starting from the backup gives 3,
    // 1, 2. The pieces of the first order are gone too.
    EXPECT_EQ(c.levels, (std::vector<int>{3, 1, 2, 4, 5, 6}));
    EXPECT_EQ(c.list, std::vector<std::string>{"3"});
    EXPECT_EQ(c.numbers, std::vector<int32_t>{3});
}

TEST(PlayOrder, OrdersThatFailLeaveAuthoredOrder) {
    // With six levels, 0 and 7 are the nearest numbers outside the range. Empty pieces, including
    // one after a last comma, fail the whole text, as does 2147483648, which is one more than an
    // int32_t holds.
    for (std::string text :
         {"", "1,,2", "1,2,", "0", "7", "1,1", "-2", "1 2", "x", "2147483648", "1,99999999999"}) {
        Catalogue c(6);
        EXPECT_THROW(c.Apply(text), std::invalid_argument) << text;
        EXPECT_EQ(c.levels, Range(1, 6)) << text;
    }
}

TEST(PlayOrder, FailureAfterAnOrderRestoresAuthoredOrder) {
    Catalogue c(6);
    c.Apply("6,5");
    EXPECT_THROW(c.Apply("1,,2"), std::invalid_argument);
    // The result is the authored order, not the "6,5" that was in force before the failure.
    EXPECT_EQ(c.levels, Range(1, 6));
    // The failed pieces still count as applied, so the next order starts afresh too.
    c.Apply("2");
    EXPECT_EQ(c.levels, (std::vector<int>{2, 1, 3, 4, 5, 6}));
}

TEST(PlayOrder, ErrorNamesTheFault) {
    Catalogue c(4);
    try {
        c.Apply("1,9");
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The message must name the level that does not exist, since only 1 to 4 do.
        EXPECT_NE(std::string(e.what()).find("level 9"), std::string::npos) << e.what();
    }
}

TEST(VersionCode, SecondPieceOfTheVersionName) {
    // The piece is read as a whole number, so "1.12" gives 12. A name with no second piece, or
    // with one that is not a number, throws.
    EXPECT_EQ(VersionCodeOf("1.12"), 12);
    EXPECT_EQ(VersionCodeOf("2.3.1"), 3);
    EXPECT_EQ(VersionCodeOf("1.1.0"), 1);
    for (std::string bad : {"1", "", "1.", "1.x", "1.2b.3"}) {
        EXPECT_THROW(VersionCodeOf(bad), std::invalid_argument) << bad;
    }
}

TEST(ParseDecimal, AcceptsSignAndSurroundingSpace) {
    // Space, including a tab, may surround the number but not split the sign from its digits. Text
    // that is no decimal number gives no value instead of throwing.
    EXPECT_EQ(ParseDecimal(" 42\t"), 42);
    EXPECT_EQ(ParseDecimal("-7"), -7);
    EXPECT_EQ(ParseDecimal("+7"), 7);
    EXPECT_EQ(ParseDecimal("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseDecimal("- 7"));
    EXPECT_FALSE(ParseDecimal("+"));
    EXPECT_FALSE(ParseDecimal("1e3"));
}

}  // namespace
