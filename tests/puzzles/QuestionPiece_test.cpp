// A level can take a word or a sign out of the question line and move it itself. On the real
// levels that do, in every language: the piece sits where that language's line draws it, the
// line no longer draws it there, and taking the piece to its place wins while a wrong drop sends
// it home.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/DataManager.h"
#include "core/Language.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/DragTargetPuzzle.h"
#include "puzzles/GameplayBase.h"
#include "puzzles/QuestionPiece.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/Localization.h"
#include "support/LevelDesigns.h"
#include "support/TestHost.h"

namespace {

class QuestionPieceTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartGame();
        ASSERT_TRUE(host->StepUntil([] { return Scene() && Scene()->curGameplay; }, 20));
    }
    static GameSceneManager* Scene() { return GameSceneManager::Instance; }
    static platform::Text& Question() { return *Scene()->questionText; }

    // The level of that design on a fresh gameplay scene in that language, past its start
    // blocker; its piece, or nullptr.
    QuestionPiece* Enter(const std::string& design, Language language) {
        Localization::SetLanguage(language);
        DataManager::Instance->gameSave->curLanguage = language;
        const std::string path = LevelOfDesign(design);
        GameManager& gm = *GameManager::Instance;
        int position = -1;
        for (size_t i = 0; i < gm.levels.size(); ++i) {
            if (gm.LevelAt(static_cast<int>(i))->prefabs.path == path) {
                position = static_cast<int>(i);
            }
        }
        EXPECT_GE(position, 0) << path;
        const platform::ObjectId before = Scene()->curGameplay.Id();
        DataManager::Instance->gameSave->level = position;
        host->world().LoadScene("GameplayScene");
        EXPECT_TRUE(host->StepUntil(
            [&] { return Scene() && Scene()->curGameplay && Scene()->curGameplay.Id() != before; },
            20));
        host->StepSeconds(0.6f);
        platform::Transform* piece = Puzzle().transform().Find("QuestionPiece");
        return piece ? piece->gameObject().GetComponent<QuestionPiece>() : nullptr;
    }
    static GameplayBase& Puzzle() { return *Scene()->curGameplay; }

    static platform::Vec2 OnScreen(const platform::GameObject& o) {
        const platform::Vec3 s =
            platform::Camera::main()->WorldToScreenPoint(o.transform().position());
        return {s.x, s.y};
    }
    // The piece's box on the screen, as its label is laid out (less the label's side room and
    // a pixel of rounding all round).
    static platform::Rect BoxOf(QuestionPiece& piece) {
        const platform::Vec2 at = OnScreen(piece.gameObject());
        const auto* rt = piece.label->gameObject().GetComponent<platform::RectTransform>();
        const float s = platform::CanvasPixelScale();
        const float w = (rt->sizeDelta.x - 48) * s - 2, h = rt->sizeDelta.y * s - 2;
        return {at.x - w / 2, at.y - h / 2, w, h};
    }
    // The most opaque pixel the question line draws inside a screen box.
    static int InkIn(platform::Rect box) {
        auto* rt = Question().gameObject().GetComponent<platform::RectTransform>();
        const platform::Rect r = rt->ScreenRect();
        auto bitmap = Question().Render(r, rt->ScreenScale());
        if (!bitmap) {
            return -1;
        }
        int most = 0;
        const int x0 = static_cast<int>(box.x - r.x),
                  x1 = static_cast<int>(box.x + box.width - r.x);
        const int top = static_cast<int>(r.y + r.height - (box.y + box.height));
        const int bottom = static_cast<int>(r.y + r.height - box.y);
        for (int y = std::max(0, top); y < std::min(bitmap->height(), bottom); ++y) {
            for (int x = std::max(0, x0); x < std::min(bitmap->width(), x1); ++x) {
                most =
                    std::max<int>(most, bitmap->data()[(size_t(y) * bitmap->width() + x) * 4 + 3]);
            }
        }
        return most;
    }
};

const Language kLanguages[] = {Language::English, Language::Vietnamese, Language::Korean,
                               Language::Chinese, Language::Russian,    Language::Italian,
                               Language::French,  Language::Japanese,   Language::Spanish,
                               Language::German};

struct PieceLevel {
    const char* design;
    bool dragged;  // to the puzzle's target; else tapped
};
const PieceLevel kLevels[] = {
    {"lost_key", true}, {"hiding_cat", false}, {"fish_hook", true}, {"pop_balloon", true}};

// The piece is found in every language's line, drawn by the level where the line drew it, and
// answers the level from there.
TEST_F(QuestionPieceTest, ThePieceSitsWhereEachLanguageDrawsItAndAnswersFromThere) {
    for (const PieceLevel& level : kLevels) {
        for (Language language : kLanguages) {
            SCOPED_TRACE(std::string(level.design) + " language " +
                         std::to_string(static_cast<int>(language)));
            QuestionPiece* piece = Enter(level.design, language);
            ASSERT_NE(piece, nullptr);
            ASSERT_TRUE(piece->IsLifted());
            ASSERT_NE(piece->label.Get(), nullptr);
            EXPECT_NE(Question().text.find(piece->label->text), std::string::npos);

            const auto* rt = Question().gameObject().GetComponent<platform::RectTransform>();
            const platform::Vec2 at = OnScreen(piece->gameObject());
            ASSERT_TRUE(rt->ScreenRect().Contains(at));
            // The line draws nothing around the piece now; whole, it draws the piece there.
            const platform::Rect around = BoxOf(*piece);
            EXPECT_EQ(InkIn(around), 0);
            Question().ShowAll();
            EXPECT_GT(InkIn(around), 100);

            const platform::Vec3 home = piece->transform().position();
            if (level.dragged) {
                auto& puzzle = dynamic_cast<DragTargetPuzzle&>(Puzzle());
                ASSERT_TRUE(puzzle.triggerWin);
                // Dropped short of its place, it shakes and goes home.
                Drag(home.x, home.y, home.x, home.y - 2.5f);
                host->StepSeconds(0.5f);
                EXPECT_FALSE(Puzzle().HasWon());
                const platform::Vec3 back = piece->transform().position();
                EXPECT_NEAR(back.x, home.x, 1e-3f);
                EXPECT_NEAR(back.y, home.y, 1e-3f);
                const platform::Vec3 target = puzzle.triggerWin->transform().position();
                Drag(home.x, home.y, target.x, target.y);
            } else {
                Tap(home.x, home.y);
            }
            EXPECT_TRUE(Puzzle().HasWon());
            // The end popup opens before the next level, not on it.
            host->StepSeconds(2);
        }
    }
}

// A new language while the level shows: the piece takes that language's word and place.
TEST_F(QuestionPieceTest, ANewLanguageMovesThePieceToItsNewPlace) {
    QuestionPiece* piece = Enter("lost_key", Language::English);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->label->text, "key");
    const platform::Vec3 english = piece->transform().position();
    Localization::SetLanguage(Language::Russian);
    Scene()->ChangeLanguage();
    host->StepFrames(2);
    ASSERT_TRUE(piece->IsLifted());
    EXPECT_EQ(piece->label->text, "ключ");
    const platform::Vec3 russian = piece->transform().position();
    EXPECT_GT(std::abs(russian.x - english.x) + std::abs(russian.y - english.y), 0.3f);
    EXPECT_EQ(InkIn(BoxOf(*piece)), 0);
}

// A piece the line does not hold is left alone: no win from the question, no crash.
TEST_F(QuestionPieceTest, APieceTheLineDoesNotHoldStaysOut) {
    QuestionPiece* piece = Enter("lost_key", Language::English);
    ASSERT_NE(piece, nullptr);
    const std::string whole = Question().text;
    piece->key = "Piece_Level_0";  // no such text
    Scene()->ChangeLanguage();
    host->StepFrames(2);
    EXPECT_FALSE(piece->IsLifted());
    EXPECT_TRUE(piece->label->text.empty());
    EXPECT_EQ(Question().text, whole);
}

}  // namespace
