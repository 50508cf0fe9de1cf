#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "platform/Assets.h"
#include "platform/Component.h"

// One text table: key -> the texts of its row, indexed by Language number.
using TextRows = std::map<std::string, std::vector<std::string>>;

// Splits text at every line feed, keeping empty pieces (a carriage return stays in its line).
std::vector<std::string> SplitLines(const std::string& text);
// Reads lines[first..] as rows: quotes trimmed at both ends, split at every comma, field 0 the
// key. A repeated key stops the read with an error naming `what` and the line; the rows read
// before it stay in `rows`.
void ReadTextRows(const std::vector<std::string>& lines, size_t first, TextRows& rows,
                  const std::string& what);

// The game's own comma-separated text table. Everything is static: one table per process.
class LanguageSystem : public platform::Component {
public:
    static inline std::vector<std::string> eachLine;
    static inline TextRows languageDict;
    static inline std::string lineText;

    // Appends the asset's lines to eachLine and reads rows from its second entry on. Throws
    // for a missing asset or a repeated key (rows before it stay).
    static void ReadFileText(const platform::TextAsset* textAsset);
    // The text of key in language, or none when the key (or that column) is missing.
    static std::optional<std::string> GetText(const std::string& key, Language language);
    // The first language of a new player, from the device language.
    static Language DefaultLanguage();
    // Maps the platform's system-language number onto a Language.
    static Language FromSystemLanguage(int systemLanguage);

    static void Reset();
};
