/*
 * Keeps the rows of all text tables in one map and answers lookups from it in the current
 * language. The first lookup loads the tables, unless Load or LoadFromTexts has already filled
 * them. The map, the loaded flag and the set of reported keys are shared by the whole process
 * until Reset.
 */
#include "scene/Localization.h"

#include <set>

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/PhraseBreaks.h"

namespace {
TextRows g_rows;
bool g_loaded = false;
// Holds keys without their language, so a key missing in two languages is logged once.
std::set<std::string> g_warned;

void ReadTable(const std::string& what, const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    // Our own tables may come with Windows line ends; a trailing empty line is no row.
    for (auto& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    // Stops at one line, so the header line stays even in an otherwise empty table.
    while (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    try {
        ReadTextRows(lines, 1, g_rows, what);
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("Localization: ") + e.what());
    }
}

// Treats a short row and an empty cell alike as missing, so a half-translated row falls back to
// English.
const std::string* Cell(const std::vector<std::string>& row, Language language) {
    auto i = static_cast<size_t>(language);
    return i < row.size() && !row[i].empty() ? &row[i] : nullptr;
}
}  // namespace

void Localization::EnsureLoaded() {
    if (!g_loaded) {
        Load();
    }
}

void Localization::Load() {
    g_rows.clear();
    // Set before reading, so a table that fails to load is not read again on each lookup.
    g_loaded = true;
    for (const auto& table : kTables) {
        std::string path = platform::Config::AssetsDir() + "/" + table;
        try {
            ReadTable(path, platform::ReadTextFile(path));
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("Localization: cannot read ") + path + ": " +
                                 e.what());
        }
    }
    LoadPhrases();
}

void Localization::LoadPhrases() {
    const std::string path = platform::Config::AssetsDir() + "/" + kPhrases;
    if (!platform::FileExists(path)) {
        // An empty list also clears phrases left from an earlier load.
        platform::SetPhrases({});
        return;
    }
    try {
        platform::SetPhrases(platform::ReadTextFile(path));
    } catch (const std::exception& e) {
        platform::SetPhrases({});
        platform::Log::Error(std::string("Localization: cannot read ") + path + ": " + e.what());
    }
}

// Marks the tables as loaded, so a later lookup does not read the files over them. The phrase list
// is left as it was.
void Localization::LoadFromTexts(const std::vector<std::pair<std::string, std::string>>& tables) {
    g_rows.clear();
    g_loaded = true;
    for (const auto& [what, text] : tables) {
        ReadTable(what, text);
    }
}

const TextRows& Localization::Rows() {
    EnsureLoaded();
    return g_rows;
}

bool Localization::Has(const std::string& key) {
    EnsureLoaded();
    return g_rows.count(key) != 0;
}

std::string Localization::Get(const std::string& key) {
    return Get(key, current_);
}

std::string Localization::Get(const std::string& key, Language language) {
    EnsureLoaded();
    auto it = g_rows.find(key);
    if (it != g_rows.end()) {
        if (const std::string* text = Cell(it->second, language)) {
            return *text;
        }
    }
    const std::string* english = it != g_rows.end() ? Cell(it->second, Language::English) : nullptr;
    // insert reports true only for a new key, which limits the log to one line per key.
    if (g_warned.insert(key).second) {
        platform::Log::Info("Localization: no text for \"" + key + "\" in language " +
                            std::to_string(static_cast<int>(language)) +
                            (english ? "; showing English" : "; showing the key"));
    }
    return english ? *english : key;
}

// The order matters: labels fetch their text through current_, so it changes before they refresh,
// and the listener runs last, when the labels are up to date.
void Localization::SetLanguage(Language language) {
    current_ = language;
    platform::SetTextLanguage(static_cast<int>(language));
    if (refreshLabels) {
        refreshLabels();
    }
    if (onLanguageChanged) {
        onLanguageChanged(language);
    }
}

// Does not refresh any label, and both callbacks stay set.
void Localization::Reset() {
    g_rows.clear();
    g_loaded = false;
    g_warned.clear();
    current_ = Language::English;
    platform::SetTextLanguage(0);
}
