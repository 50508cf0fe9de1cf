// Checks the authored level catalogue against the files it names: every level has its three
// texts in all ten languages, the text table has no stray commas, every asset a template names
// exists, and every level has the replay scripts that the catalogue replay test runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Math.h"
#include "scene/LanguageSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLanguages = 10;

std::string AssetsDir() {
    const char* env = std::getenv("QUIBBLE_ASSETS");
    return env ? env : "assets";
}

std::string AssetPath(const std::string& relative) {
    return AssetsDir() + "/" + relative;
}

struct CatalogueEntry {
    int level = 0;
    std::string prefab;
};

// The GameManager's `levels` list, found wherever the component sits in the loading scene.
std::vector<CatalogueEntry> ReadCatalogue() {
    const std::string path = AssetPath("scenes/LoadingScene.json");
    const platform::Json scene = platform::Json::parse(platform::ReadTextFile(path));
    std::vector<CatalogueEntry> out;
    std::function<void(const platform::Json&)> walk = [&](const platform::Json& o) {
        if (o.contains("components")) {
            for (const auto& c : o["components"]) {
                if (c.value("type", "") == "GameManager" && c.contains("levels")) {
                    for (const auto& l : c["levels"]) {
                        out.push_back(
                            {l.at("level").get<int>(), l.at("prefabs").get<std::string>()});
                    }
                }
            }
        }
        if (o.contains("children")) {
            for (const auto& child : o["children"]) {
                walk(child);
            }
        }
    };
    for (const auto& o : scene.at("objects")) {
        walk(o);
    }
    return out;
}

std::string Stem(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// Every string in a template that names a file under the assets folder ("sprites/x.png?ppu=50",
// "sounds/pop.wav", "levels/level_03.json"), without its query.
void CollectFileRefs(const platform::Json& j, std::vector<std::string>& out) {
    static const std::vector<std::string> kFolders = {"sprites/",   "sounds/", "levels/",
                                                      "templates/", "text/",   "scenes/"};
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& folder : kFolders) {
            if (s.rfind(folder, 0) == 0) {
                out.push_back(s.substr(0, s.find('?')));
            }
        }
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) {
            CollectFileRefs(v, out);
        }
    }
}

// Every object of a template with an "id", at its position in the level (parents' offsets
// added; the templates scale no parent of a marker or a target).
void CollectPlaced(const platform::Json& o, float x, float y,
                   std::map<std::string, std::pair<const platform::Json*, platform::Vec2>>& out) {
    const platform::Json pos = o.value("position", platform::Json::array({0, 0, 0}));
    x += pos[0].get<float>();
    y += pos[1].get<float>();
    if (o.contains("id")) {
        out[o["id"].get<std::string>()] = {&o, {x, y}};
    }
    if (o.contains("children")) {
        for (const auto& child : o["children"]) {
            CollectPlaced(child, x, y, out);
        }
    }
}

// A number argument of a "shape:kind?w=..&h=.." sprite, in world units (100 pixels a unit).
float ShapeSize(const std::string& sprite, const std::string& key) {
    const size_t at = sprite.find(key + "=");
    return at == std::string::npos ? 0.0f : std::stof(sprite.substr(at + key.size() + 1)) / 100;
}

class LevelCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = ReadCatalogue();
        tableText = platform::ReadTextFile(AssetPath("text/levels.csv"));
        lines = SplitLines(tableText);
        ReadTextRows(lines, 1, rows, "text/levels.csv");
    }

    std::vector<CatalogueEntry> catalogue;
    std::string tableText;
    std::vector<std::string> lines;
    TextRows rows;
};

// The order texts name catalogue positions, so a level's number is its position.
TEST_F(LevelCatalogueTest, HoldsFortyLevelsNumberedByPosition) {
    EXPECT_GE(catalogue.size(), 40u);
    std::set<std::string> prefabs;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const auto& e = catalogue[i];
        EXPECT_EQ(e.level, static_cast<int>(i) + 1) << "catalogue position " << i + 1;
        char name[32];
        std::snprintf(name, sizeof name, "levels/level_%02d.json", e.level);
        EXPECT_EQ(e.prefab, name) << "level " << e.level;
        EXPECT_TRUE(prefabs.insert(e.prefab).second) << e.prefab << " listed twice";
    }
}

// A comma inside a text would shift every later language one column to the right.
TEST_F(LevelCatalogueTest, EveryTableRowHasAKeyAndTenTexts) {
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty() && i + 1 == lines.size()) {
            continue;  // the file's final line feed
        }
        const auto fields = std::count(lines[i].begin(), lines[i].end(), ',') + 1;
        EXPECT_EQ(fields, 11) << "text/levels.csv line " << i + 1 << ": " << lines[i];
        EXPECT_EQ(lines[i].find('\r'), std::string::npos)
            << "text/levels.csv line " << i + 1 << " ends with a carriage return";
    }
}

// French sets a no-break space before ! ? : and ; so that the mark never starts a line.
TEST_F(LevelCatalogueTest, FrenchMarksKeepTheirNoBreakSpace) {
    constexpr size_t kFrench = 6;
    for (const auto& [key, texts] : rows) {
        if (texts.size() <= kFrench) {
            continue;
        }
        const std::string& t = texts[kFrench];
        for (size_t i = 1; i < t.size(); ++i) {
            EXPECT_FALSE(t[i - 1] == ' ' &&
                         std::string_view("!?:;").find(t[i]) != std::string_view::npos)
                << key << ": \"" << t << "\" has a plain space before its " << t[i];
        }
    }
}

TEST_F(LevelCatalogueTest, EveryLevelHasItsThreeTextsInTenLanguages) {
    for (const auto& e : catalogue) {
        for (const char* prefix : {"Text_Level_", "Hint_Level_", "Win_Level_"}) {
            const std::string key = prefix + std::to_string(e.level);
            auto row = rows.find(key);
            ASSERT_NE(row, rows.end()) << key << " is missing from text/levels.csv";
            ASSERT_EQ(row->second.size(), kLanguages) << key;
            for (size_t lang = 0; lang < kLanguages; ++lang) {
                EXPECT_FALSE(row->second[lang].empty()) << key << " language " << lang;
            }
        }
    }
}

TEST_F(LevelCatalogueTest, EveryTemplateNamesOnlyExistingFiles) {
    for (const auto& e : catalogue) {
        ASSERT_TRUE(platform::FileExists(AssetPath(e.prefab))) << e.prefab;
        const platform::Json tpl =
            platform::Json::parse(platform::ReadTextFile(AssetPath(e.prefab)));
        std::vector<std::string> refs;
        CollectFileRefs(tpl, refs);
        for (const auto& ref : refs) {
            EXPECT_TRUE(platform::FileExists(AssetPath(ref))) << e.prefab << " names " << ref;
        }
    }
}

// A word drawn in a level's art is read in the player's language: every label with a letter
// in it shows a key of the text tables. Digits and signs need no translation; the emoji whose
// pictures carry English words ("July" on the calendar) are not drawn.
TEST_F(LevelCatalogueTest, EveryWordInTheArtIsLocalised) {
    static const char* const kWordedEmoji[] = {"📅", "🔙", "🔚", "🔛", "🔜", "🔝", "🆗", "🆕", "🆓",
                                               "🆙", "🆒", "🆘", "🆖", "🆑", "🆚", "🏧", "🚾"};
    TextRows ui;
    const std::string uiText = platform::ReadTextFile(AssetPath("text/texts.csv"));
    ReadTextRows(SplitLines(uiText), 1, ui, "text/texts.csv");
    std::function<void(const platform::Json&, const std::string&)> walk =
        [&](const platform::Json& o, const std::string& prefab) {
            std::string text, key;
            for (const auto& c : o.value("components", platform::Json::array())) {
                const std::string sprite = c.value("sprite", "");
                for (const char* worded : kWordedEmoji) {
                    EXPECT_NE(sprite, std::string("emoji:") + worded)
                        << prefab << ": " << o.value("name", "") << " draws English words";
                }
                if (c.value("type", "") == "Text") {
                    text = c.value("text", "");
                } else if (c.value("type", "") == "LocalizedText") {
                    key = c.value("key", "");
                }
            }
            const bool words = std::any_of(text.begin(), text.end(), [](char ch) {
                return std::isalpha(static_cast<unsigned char>(ch)) || (ch & 0x80);
            });
            if (words) {
                EXPECT_TRUE(!key.empty() && (ui.count(key) || rows.count(key)))
                    << prefab << ": \"" << text << "\" in " << o.value("name", "")
                    << (key.empty() ? " has no text key" : " names a missing key " + key);
            }
            for (const auto& child : o.value("children", platform::Json::array())) {
                walk(child, prefab);
            }
        };
    for (const auto& e : catalogue) {
        walk(platform::Json::parse(platform::ReadTextFile(AssetPath(e.prefab))).at("root"),
             e.prefab);
    }
}

// The catalogue exercises every mechanic more than once, so no mechanic is met only once.
TEST_F(LevelCatalogueTest, UsesEveryMechanicAtLeastTwice) {
    std::map<std::string, int> uses;
    for (const auto& e : catalogue) {
        const platform::Json tpl =
            platform::Json::parse(platform::ReadTextFile(AssetPath(e.prefab)));
        for (const auto& c : tpl.at("root").value("components", platform::Json::array())) {
            ++uses[c.value("type", "")];
        }
    }
    for (const char* mechanic :
         {"Gameplay_Move", "Gameplay_Moveout", "Gameplay_Kinhlup", "Gameplay_Kinhlup_mutiple",
          "Gameplay_ChooseAnswer", "Gameplay_Erase", "Gameplay_Vetranh", "GamePlay_Power"}) {
        EXPECT_GE(uses[mechanic], 2) << mechanic;
    }
}

// A timing bar's zone stays open at least 0.3 s a pass, at the level's speed and at the slower
// one after a miss (3, GamePlay_Power): a window a player can hit, not a reflex test. A zone
// running past the bar's end is open there and back in one window. A bar far too fast to stop
// (`miss_once`) is one to miss first: only its speed after the miss counts.
TEST_F(LevelCatalogueTest, EveryTimingWindowStaysOpenAtLeastAThirdOfASecond) {
    constexpr float kAtLeast = 0.3f, kSpeedAfterAMiss = 3, kMissFirst = 6;
    int bars = 0;
    for (const auto& e : catalogue) {
        const platform::Json tpl =
            platform::Json::parse(platform::ReadTextFile(AssetPath(e.prefab)));
        const platform::Json& c = tpl.at("root").at("components").at(0);
        if (c.value("type", "") != "GamePlay_Power") {
            continue;
        }
        ++bars;
        std::map<std::string, float> x;
        std::function<void(const platform::Json&)> walk = [&](const platform::Json& o) {
            if (o.contains("id")) {
                x[o["id"].get<std::string>()] = o.at("position").at(0).get<float>();
            }
            for (const auto& child : o.value("children", platform::Json::array())) {
                walk(child);
            }
        };
        walk(tpl.at("root"));
        const float lo = std::max(x.at(c.at("point1").get<std::string>().substr(1)),
                                  c.at("minPosX").get<float>());
        const float hi = std::min(x.at(c.at("point2").get<std::string>().substr(1)),
                                  c.at("maxPosX").get<float>());
        const bool turns = lo <= c.at("minPosX").get<float>() || hi >= c.at("maxPosX").get<float>();
        const float open = (hi - lo) * (turns ? 2 : 1);
        const float speed = c.at("speed").get<float>();
        if (speed <= kMissFirst) {
            EXPECT_GE(open / speed, kAtLeast) << e.prefab << " at its speed " << speed;
        }
        EXPECT_GE(open / kSpeedAfterAMiss, kAtLeast) << e.prefab << " after a miss";
    }
    EXPECT_GE(bars, 4);
}

TEST_F(LevelCatalogueTest, EveryLevelHasASolutionAndAWrongMoveScript) {
    for (const auto& e : catalogue) {
        const fs::path stem(AssetPath(Stem(e.prefab)));
        EXPECT_TRUE(fs::exists(stem.string() + ".solution")) << e.prefab;
        int wrong = 0;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(stem.parent_path(), ec)) {
            const std::string name = f.path().filename().string();
            wrong += name.rfind(stem.filename().string() + ".wrong", 0) == 0 ? 1 : 0;
        }
        EXPECT_GE(wrong, 1) << e.prefab << " has no wrong-move script";
    }
}

// A search or scratch level's hint marks the part of the scene where the next target is, never
// the target itself: each marker holds its target, and the target sits well off its centre.
TEST_F(LevelCatalogueTest, HintMarkersPointTheWayWithoutRingingTheAnswer) {
    int checked = 0;
    for (const auto& e : catalogue) {
        const platform::Json tpl =
            platform::Json::parse(platform::ReadTextFile(AssetPath(e.prefab)));
        const platform::Json& puzzle = tpl.at("root").at("components").at(0);
        const std::string type = puzzle.value("type", "");
        const char* targetsField = type == "Gameplay_Kinhlup_mutiple" ? "triggerWin"
                                   : type == "Gameplay_Erase"         ? "listTranformTriggerWins"
                                                                      : nullptr;
        if (!targetsField || !puzzle.contains("hints")) {
            continue;
        }
        std::map<std::string, std::pair<const platform::Json*, platform::Vec2>> placed;
        CollectPlaced(tpl.at("root"), 0, 0, placed);
        const auto& marks = puzzle.at("hints");
        const auto& targets = puzzle.at(targetsField);
        ASSERT_EQ(marks.size(), targets.size()) << e.prefab;
        for (size_t i = 0; i < marks.size(); ++i) {
            const auto& [mark, at] = placed.at(marks[i].get<std::string>().substr(1));
            const platform::Vec2 target = placed.at(targets[i].get<std::string>().substr(1)).second;
            const std::string sprite = mark->at("components").at(0).value("sprite", "");
            const float w = ShapeSize(sprite, "w"), h = ShapeSize(sprite, "h");
            const float dx = std::abs(target.x - at.x), dy = std::abs(target.y - at.y);
            EXPECT_TRUE(dx < w / 2 && dy < h / 2)
                << e.prefab << ": hint marker " << i << " misses its target";
            EXPECT_GT(std::hypot(dx, dy), 0.8f)
                << e.prefab << ": hint marker " << i << " is centred on its target";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Maintainers find a level's trick and hint in docs/levels.md: one row per catalogue level.
TEST_F(LevelCatalogueTest, TheLevelListDocumentsEveryLevel) {
    const std::string doc = platform::ReadTextFile(AssetsDir() + "/../docs/levels.md");
    for (const auto& e : catalogue) {
        EXPECT_NE(doc.find("| " + std::to_string(e.level) + " |"), std::string::npos)
            << "docs/levels.md has no row for level " << e.level;
    }
}

}  // namespace
