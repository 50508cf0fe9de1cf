/*
 * Turns comma-separated text into rows keyed by their first field. SplitLines cuts the text, then
 * ReadTextRows trims, splits and stores each line; Localization uses the same two functions for
 * its own tables. LanguageSystem keeps its lines and rows in static members that grow with
 * ReadFileText and are emptied by Reset.
 */
#include "scene/LanguageSystem.h"

#include <stdexcept>

#include "platform/Device.h"

// The result is never empty: n line feeds give n + 1 pieces. "a\nb\n" yields "a", "b" and "", and
// an empty text yields one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

namespace {

// Removes whole runs of quotes at both ends and leaves inner ones alone. The second loop stops at
// b, so a line made only of quotes becomes empty.
std::string TrimQuotes(const std::string& line) {
    size_t b = 0;
    size_t e = line.size();
    while (b < e && line[b] == '"') {
        ++b;
    }
    while (e > b && line[e - 1] == '"') {
        --e;
    }
    return line.substr(b, e - b);
}

// Returns at least one field, which ReadTextRows relies on when it takes front(). "k,a,,b" gives
// four fields, the third empty; quotes do not protect a comma.
std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

void ReadTextRows(const std::vector<std::string>& lines, size_t first, TextRows& rows,
                  const std::string& what) {
    for (size_t i = first; i < lines.size(); ++i) {
        std::vector<std::string> fields = SplitCommas(TrimQuotes(lines[i]));
        std::string key = std::move(fields.front());
        // With the key removed, the positions match the Language numbers: "k,a,b" is stored as k
        // with {a, b}, so language 0 reads a.
        fields.erase(fields.begin());
        if (!rows.emplace(key, std::move(fields)).second) {
            throw std::runtime_error(what + ": line " + std::to_string(i + 1) + ": the key \"" +
                                     key + "\" is already in the table; the rest is not read");
        }
    }
}

void LanguageSystem::ReadFileText(const platform::TextAsset* textAsset) {
    if (!textAsset) {
        throw std::invalid_argument("LanguageSystem.ReadFileText: no text asset given");
    }
    lineText = textAsset->text;
    std::vector<std::string> lines = SplitLines(lineText);
    // Lines accumulate over calls and the read restarts at entry 1, so call Reset before reading
    // another asset; otherwise rows already stored are met again as repeated keys.
    eachLine.insert(eachLine.end(), lines.begin(), lines.end());
    ReadTextRows(eachLine, 1, languageDict, "text table");
}

// Does not fall back to another language, and an empty cell comes back as an empty string. A
// negative language number turns into a huge index, which the size check rejects.
std::optional<std::string> LanguageSystem::GetText(const std::string& key, Language language) {
    auto it = languageDict.find(key);
    auto index = static_cast<size_t>(language);
    if (it == languageDict.end() || index >= it->second.size()) {
        return std::nullopt;
    }
    return it->second[index];
}

// The input follows the platform's own numbering, so it must be mapped here and not cast to
// Language.
Language LanguageSystem::FromSystemLanguage(int systemLanguage) {
    switch (systemLanguage) {
        case 6:
            return Language::Chinese;
        case 14:
            return Language::French;
        case 15:
            return Language::German;
        case 21:
            return Language::Italian;
        case 22:
            return Language::Japanese;
        case 23:
            return Language::Korean;
        case 30:
            return Language::Russian;
        case 34:
            return Language::Spanish;
        case 39:
            return Language::Vietnamese;
        default:
            // English, the simplified and traditional Chinese values and everything else.
            return Language::English;
    }
}

Language LanguageSystem::DefaultLanguage() {
    return FromSystemLanguage(platform::Device::SystemLanguage());
}

void LanguageSystem::Reset() {
    eachLine.clear();
    languageDict.clear();
    lineText.clear();
}
