#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Config.h"
#include "platform/Files.h"
#include "scene/LanguageSystem.h"

namespace {

// Every authored text table: a header, then one row per key with all ten languages filled.
TEST(TextTables, EveryRowHasAllTenLanguages) {
    const std::string dir = platform::Config::AssetsDir() + "/text";
    for (const char* name : {"texts.csv", "levels.csv"}) {
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
        std::vector<std::string> lines = SplitLines(platform::ReadTextFile(path));
        ASSERT_GE(lines.size(), 2u) << path;
        if (lines.back().empty()) {
            lines.pop_back();
        }
        TextRows rows;
        EXPECT_NO_THROW(ReadTextRows(lines, 1, rows, path));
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
