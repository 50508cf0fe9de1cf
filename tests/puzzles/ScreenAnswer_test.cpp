// A level can name a part of the screen around it (the level number, its badge, the question)
// as its answer. On the real game's first level (feathers), with that field set: a press on the
// part as drawn wins, a press on another part does not.
#include <string>

#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/UiInput.h"
#include "puzzles/GameplayBase.h"
#include "scene/GameSceneManager.h"
#include "support/TestHost.h"

namespace {

class ScreenAnswerTest : public HostTest {
protected:
    // The first level, past its start blocker, answered by `part`.
    GameplayBase& EnterFirstLevel(ScreenPart part) {
        StartGame();
        EXPECT_TRUE(host->StepUntil([] { return Scene() && Scene()->curGameplay; }, 20));
        host->StepSeconds(0.5f);
        GameplayBase& puzzle = *Scene()->curGameplay;
        puzzle.answerOnScreen = part;
        return puzzle;
    }
    static GameSceneManager* Scene() { return GameSceneManager::Instance; }
    static platform::GameObject& Number() { return Scene()->levelText->gameObject(); }
    static platform::GameObject& Title() {
        return Number().transform().parent()->Find("LevelLabel")->gameObject();
    }
    static platform::GameObject& Question() { return Scene()->questionText->gameObject(); }
    // Presses and releases the middle of a screen element as drawn.
    void TapOn(const platform::GameObject& element) {
        platform::Vec2 px;
        ASSERT_TRUE(platform::UiInput::ScreenCenterOf(element, px));
        const platform::Vec3 at = platform::Camera::main()->ScreenToWorldPoint({px.x, px.y, 0});
        Tap(at.x, at.y);
    }
};

TEST_F(ScreenAnswerTest, APressOnThePartAsDrawnWinsAndOnAnotherPartDoesNot) {
    enum class On { Number, Title, Question };
    struct Case {
        ScreenPart answer;
        On pressed;
        bool wins;
    };
    const Case cases[] = {
        {ScreenPart::LevelNumber, On::Number, true},
        {ScreenPart::LevelNumber, On::Title, false},
        {ScreenPart::LevelNumber, On::Question, false},
        {ScreenPart::LevelBadge, On::Title, true},
        {ScreenPart::LevelBadge, On::Number, true},
        {ScreenPart::LevelBadge, On::Question, false},
        {ScreenPart::Question, On::Question, true},
        {ScreenPart::Question, On::Number, false},
        {ScreenPart::None, On::Number, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(static_cast<int>(c.answer)) + " pressed " +
                     std::to_string(static_cast<int>(c.pressed)));
        GameplayBase& puzzle = EnterFirstLevel(c.answer);
        TapOn(c.pressed == On::Number ? Number() : c.pressed == On::Title ? Title() : Question());
        EXPECT_EQ(puzzle.HasWon(), c.wins);
        StopGame();
    }
}

// The part answers where it shows: moved, its old place no longer wins; hidden, it never does.
TEST_F(ScreenAnswerTest, APartMovedOrHiddenAnswersOnlyWhereItShows) {
    GameplayBase& puzzle = EnterFirstLevel(ScreenPart::LevelNumber);
    platform::Vec2 old;
    ASSERT_TRUE(platform::UiInput::ScreenCenterOf(Number(), old));
    Number().transform().localPosition = {400, 0, 0};  // onto the brand, clear of the level
    const platform::Vec3 oldAt = platform::Camera::main()->ScreenToWorldPoint({old.x, old.y, 0});
    Tap(oldAt.x, oldAt.y);
    EXPECT_FALSE(puzzle.HasWon());
    Number().SetActive(false);
    TapOn(Number());
    EXPECT_FALSE(puzzle.HasWon());
    Number().SetActive(true);
    TapOn(Number());
    EXPECT_TRUE(puzzle.HasWon());
}

}  // namespace
