// Levels whose answer is in the interface around them, through the real game: the settings
// popup's switches, the language list, the hint popup and the loading screen's title.
#include <gtest/gtest.h>

#include "platform/Json.h"
#include "puzzles/Gameplay_Gesture.h"
#include "support/GameTestHost.h"

namespace {

class InterfacePuzzle : public GameTest {
protected:
    // Boots a new player whose every level is one gesture level with these goals.
    void BootWith(const std::string& goals) {
        const std::string text = R"({"root": {"name": "Level_Interface", "components": [
            {"type": "Gameplay_Gesture", "objectTrue": "@success", "timePopupWin": 0.5,
             "hint": "@hint", "goals": )" +
                                 goals + R"(}],
          "children": [{"name": "Hint", "id": "hint", "active": false},
                       {"name": "Success", "id": "success", "active": false}]}})";
        Boot(3, {}, [text](GameManager& g) {
            // Parsed once the host has registered the component types.
            const auto proto = platform::Prototypes::Parse("levels/test_interface.json",
                                                           platform::Json::parse(text));
            std::vector<LevelData> levels = g.levels;
            for (LevelData& entry : levels) {
                entry.prefabs.proto = proto;
            }
            g.SetCatalogue(std::move(levels));
        });
    }
    Gameplay_Gesture* Puzzle() {
        return scene() ? dynamic_cast<Gameplay_Gesture*>(scene()->curGameplay.Get()) : nullptr;
    }
    bool Won() {
        return Until([&] { return Puzzle() && Puzzle()->HasWon(); }, 3);
    }
    void OpenSettings() {
        TapOn("BtnSetting");
        Seconds(0.6f);
    }
};

TEST_F(InterfacePuzzle, ASettingsSwitchIsHeardAndWinsOnceThePopupCloses) {
    BootWith(R"([{"gesture": "Interface", "event": "sound", "detail": "off"}])");
    EnterLevel();
    ASSERT_NE(Puzzle(), nullptr);
    Seconds(0.5f);
    OpenSettings();
    TapOn("RowVibrate");
    TapOn("RowMusic");
    Seconds(0.3f);
    EXPECT_EQ(Puzzle()->reached(), 0);
    TapOn("RowSound");
    Seconds(0.3f);
    EXPECT_EQ(Puzzle()->reached(), 1);
    EXPECT_FALSE(Puzzle()->HasWon()) << "won under the popup";
    TapOn("BtnClose");
    EXPECT_TRUE(Won());
}

TEST_F(InterfacePuzzle, TheLanguageListNamesTheChosenLanguage) {
    BootWith(R"([{"gesture": "Interface", "event": "language", "detail": "ja"}])");
    EnterLevel();
    ASSERT_NE(Puzzle(), nullptr);
    Seconds(0.5f);
    OpenSettings();
    TapOn("BtnLanguage");
    Seconds(0.6f);
    TapOn("Lang1");  // Tiếng Việt
    Seconds(0.3f);
    EXPECT_EQ(Puzzle()->reached(), 0);
    TapOn("Lang7");  // 日本語
    Seconds(0.3f);
    EXPECT_EQ(Puzzle()->reached(), 1);
}

TEST_F(InterfacePuzzle, TheHintLineItselfCanBeTheAnswer) {
    BootWith(R"([{"gesture": "Interface", "event": "hint_text"}])");
    EnterLevel();
    ASSERT_NE(Puzzle(), nullptr);
    Seconds(0.5f);
    TapOn("BtnHintFree");
    Seconds(0.6f);
    TapOn("Title");  // the popup's title is no answer
    EXPECT_EQ(Puzzle()->reached(), 0);
    TapOn("HintText");
    EXPECT_EQ(Puzzle()->reached(), 1);
    TapOn("BtnOk");
    EXPECT_TRUE(Won());
}

TEST_F(InterfacePuzzle, ATapOnTheLoadingTitleCountsInTheLevelThatFollows) {
    // Tapped while the game loads, before any level exists.
    BootWith(R"([{"gesture": "Interface", "event": "title", "earlier": true}])");
    TapOn("Title");
    EnterLevel();
    EXPECT_TRUE(Won());
}

TEST_F(InterfacePuzzle, WithoutTheEarlierTapTheLoadingTitleLevelWaits) {
    BootWith(R"([{"gesture": "Interface", "event": "title", "earlier": true}])");
    TapOn("Tagline");  // the loading screen, but not its title
    EnterLevel();
    EXPECT_FALSE(Won());
}

}  // namespace
