#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/ui/TextLayout.h"
#include "scene/LanguageSystem.h"
#include "support/FixedWidthText.h"

namespace {

TextRows ReadTable(const std::string& name) {
    const std::string path = platform::Config::AssetsDir() + "/text/" + name;
    std::vector<std::string> lines = SplitLines(platform::ReadTextFile(path));
    TextRows rows;
    ReadTextRows(lines, 1, rows, path);
    return rows;
}

std::string_view FirstCodePoint(std::string_view s) {
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        ++n;
    }
    return s.substr(0, n);
}

std::string_view LastCodePoint(std::string_view s) {
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        --i;
    }
    return s.substr(i);
}

// A Latin, Vietnamese or Cyrillic letter.
bool IsLetter(std::string_view ch) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1) {
        return std::isalpha(b(0)) != 0;
    }
    if (ch.size() == 2) {  // U+00C0..U+04FF, without × and ÷
        const unsigned cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        return cp >= 0xC0 && cp <= 0x4FF && cp != 0xD7 && cp != 0xF7;
    }
    return ch.size() == 3 && b(0) == 0xE1 && (b(1) == 0xB8 || b(1) == 0xBA || b(1) == 0xBB);
}

bool Among(std::string_view set, std::string_view ch) {
    return !ch.empty() && set.find(ch) != std::string_view::npos;
}

// What a reader of each script would mark in every text of the tables, at every box width from
// a narrow phone label to a wide line: lines that start with closing punctuation, a small kana
// or a dash, that end with opening punctuation or (in the spaced languages) a one-letter word.
TEST(TextTables, EveryTextBreaksAsItsReadersExpect) {
    constexpr std::string_view kNoStart =
        "、。，．・：；？！）」』】〕〉》…ーゝゞヽヾ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!"
        "?.,:;)»—–";
    constexpr std::string_view kNoEnd = "（「『【〔〈《(«¿¡“";
    FixedWidthText fixed;
    for (const char* table : {"texts.csv", "levels.csv"}) {
        for (const auto& [key, texts] : ReadTable(table)) {
            for (size_t lang = 0; lang < texts.size(); ++lang) {
                const bool spaced = lang != size_t(Language::Chinese) &&
                                    lang != size_t(Language::Japanese) &&
                                    lang != size_t(Language::Korean);
                for (int chars = 16; chars <= 32; chars += 2) {
                    platform::TextLayoutInput in;
                    in.text = texts[lang];
                    in.font.pixelSize = 20;
                    in.boxWidth = float(chars * 10);
                    in.boxHeight = 10000;
                    const auto lines = platform::LayoutText(fixed, in).lines;
                    for (size_t i = 0; i < lines.size(); ++i) {
                        const std::string_view l = lines[i];
                        const std::string where = key + " column " + std::to_string(lang + 1) +
                                                  " in " + std::to_string(chars) + ": \"" +
                                                  lines[i] + "\"";
                        if (l.empty()) {
                            continue;
                        }
                        EXPECT_FALSE(i > 0 && Among(kNoStart, FirstCodePoint(l))) << where;
                        if (i + 1 == lines.size()) {
                            continue;
                        }
                        EXPECT_FALSE(Among(kNoEnd, LastCodePoint(l))) << where;
                        const size_t space = l.rfind(' ');
                        const std::string_view lastWord =
                            space == std::string_view::npos ? l : l.substr(space + 1);
                        const bool oneLetter =
                            lastWord == LastCodePoint(lastWord) && IsLetter(lastWord);
                        EXPECT_FALSE(spaced && space != std::string_view::npos && oneLetter)
                            << where;
                    }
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
