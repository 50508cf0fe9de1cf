/*
 * Checks the shipped text tables themselves: their rows must be complete, and their texts must
 * break into lines that the rules for each language accept. ReadTable turns a file into rows of
 * key and texts, and the first test lays each text out at several widths with FixedWidthText, so
 * the result does not depend on real fonts. The second test reads the files step by step, to check
 * the raw line count as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/ui/TextLayout.h"
#include "scene/LanguageSystem.h"
#include "support/FixedWidthText.h"
#include "support/LineRules.h"

namespace {

TextRows ReadTable(const std::string& name) {
    const std::string path = platform::Config::AssetsDir() + "/text/" + name;
    std::vector<std::string> lines = SplitLines(platform::ReadTextFile(path));
    TextRows rows;
    // Starting at index 1 skips the header line.
    ReadTextRows(lines, 1, rows, path);
    return rows;
}

// Every text of the tables breaks as its readers expect, at every box width from a narrow
// phone label to a wide line.
TEST(TextTables, EveryTextBreaksAsItsReadersExpect) {
    FixedWidthText fixed;
    for (const char* table : {"texts.csv", "levels.csv"}) {
        for (const auto& [key, texts] : ReadTable(table)) {
            for (size_t lang = 0; lang < texts.size(); ++lang) {
                // Nine widths per text; at 10 units a character, 16 to 32 characters make boxes of
                // 160 to 320.
                for (int chars = 16; chars <= 32; chars += 2) {
                    platform::TextLayoutInput in;
                    in.text = texts[lang];
                    in.font.pixelSize = 20;
                    in.boxWidth = float(chars * 10);
                    // Far taller than the texts need, so that width alone decides the breaks.
                    in.boxHeight = 10000;
                    EXPECT_EQ(line_rules::BadLine(platform::LayoutText(fixed, in).lines,
                                                  static_cast<Language>(lang)),
                              "")
                        << key << " column " << lang + 1 << " in " << chars;
                }
            }
        }
    }
}

// Every authored text table: a header, then one row per key with all ten languages filled.
TEST(TextTables, EveryRowHasAllTenLanguages) {
    const std::string dir = platform::Config::AssetsDir() + "/text";
    for (const char* name : {"texts.csv", "levels.csv"}) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
        std::vector<std::string> lines = SplitLines(platform::ReadTextFile(path));
        // Asks for a header and at least one row, and also makes the call to back() below valid.
        ASSERT_GE(lines.size(), 2u) << path;
        // A closing line feed leaves one empty last line, which is no row. Only that one is
        // dropped.
        if (lines.back().empty()) {
            lines.pop_back();
        }
        TextRows rows;
        EXPECT_NO_THROW(ReadTextRows(lines, 1, rows, path));
        // One row per line after the header, so a line that got lost on the way shows up here.
        EXPECT_EQ(rows.size(), lines.size() - 1) << path;
        for (const auto& [key, texts] : rows) {
            EXPECT_FALSE(key.empty()) << path;
            EXPECT_EQ(texts.size(), 10u) << path << ": " << key;
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_FALSE(texts[i].empty()) << path << ": " << key << " column " << i + 1;
                EXPECT_EQ(texts[i].find('\r'), std::string::npos) << path << ": " << key;
            }
        }
    }
}

}  // namespace
