#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "scene/LanguageSystem.h"

// The text of a key in the current language, from the game's text tables (UI texts and the
// levels' texts, same format as LanguageSystem's table). The current language follows the save
// record; changing it refreshes every LocalizedText label at once.
class Localization {
public:
    // The table files under the assets folder, read on first use.
    static inline const std::vector<std::string> kTables = {"text/texts.csv", "text/levels.csv"};
    // Where the Chinese and Japanese texts' phrases start (tools/phrases/mark.js), for the line
    // breaker; without it they break between any two characters.
    static inline const std::string kPhrases = "text/phrases.txt";

    // The text of key in the current language. A missing text falls back to English, then to
    // the key itself, with one log line per key.
    static std::string Get(const std::string& key);
    static std::string Get(const std::string& key, Language language);
    static bool Has(const std::string& key);

    static Language Current() { return current_; }
    // Sets the current language and refreshes every label that shows a key.
    static void SetLanguage(Language language);
    // Refreshes the labels of the loaded scenes (set when the scene components register).
    static inline std::function<void()> refreshLabels;
    // Called after each language change (fonts, tests).
    static inline std::function<void(Language)> onLanguageChanged;

    // Reads the tables now (otherwise on first use). A bad table is logged with its file and
    // line; the rows before the fault stay.
    static void Load();
    // Replaces the tables with the given texts (tests).
    static void LoadFromTexts(const std::vector<std::pair<std::string, std::string>>& tables);
    static const TextRows& Rows();
    static void Reset();

private:
    static void EnsureLoaded();
    static void LoadPhrases();
    static inline Language current_ = Language::English;
};
