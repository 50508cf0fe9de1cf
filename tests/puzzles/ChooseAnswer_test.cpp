// The choose-answer puzzle and the win sequence on level 1 (a ton of feathers or a kilo of iron).
#include <cmath>

#include "PuzzleTest.h"
#include "platform/ui/Text.h"
#include "puzzles/Gameplay_ChooseAnswer.h"
#include "puzzles/LevelScreen.h"
#include "scene/Localization.h"

namespace {

using platform::Vec3;

class ChooseAnswer : public PuzzleTest {
protected:
    // Hands back the running puzzle so that a test can change its delays or its drag flag before
    // the first press.
    Gameplay_ChooseAnswer* Open() {
        return OpenLevel<Gameplay_ChooseAnswer>(LevelOfDesign("feathers"));
    }
};

TEST_F(ChooseAnswer, PressOnTheRightAnswerWinsAtOnceAndRunsTheWinSequence) {
    auto* puzzle = Open();
    Part("Hint")->SetActive(true);
    const Vec3 f = PosOf("Feathers");
    Press(f.x, f.y);
    EXPECT_TRUE(Paused());  // at the press, before any release
    EXPECT_FALSE(Part("Hint")->IsActiveSelf());
    EXPECT_TRUE(GameSceneManager::Instance->blockInput->IsActiveSelf());
    EXPECT_FALSE(GameSceneManager::Instance->hand->IsActiveSelf());
    EXPECT_FALSE(Part("Success")->IsActiveSelf());
    // The win's steps come one after another: the success visual once `timeTick` has passed, with
    // 0.05 s to spare, and the end popup only later.
    host->StepSeconds(puzzle->timeTick + 0.05f);
    EXPECT_TRUE(Part("Success")->IsActiveSelf());
    EXPECT_FALSE(EndPopupOpen());
    EXPECT_TRUE(host->StepUntil([] { return EndPopupOpen(); }, puzzle->timePopupWin + 0.2f));
}

TEST_F(ChooseAnswer, WithDragAllowedTheRightAnswerStillWinsAtThePressAndStaysPut) {
    auto* puzzle = Open();
    puzzle->isDrag = true;
    const Vec3 f = PosOf("Feathers");
    Press(f.x, f.y);
    EXPECT_TRUE(Paused());
    platform::Json state;
    puzzle->DumpState(state);
    EXPECT_TRUE(state["selected"].is_null());  // the win comes before any selection
    // The pointer is still down after the win, so this move would carry the card along if the
    // press had selected it.
    MoveTo(f.x + 1, f.y + 1);
    Release();
    EXPECT_EQ(PosOf("Feathers"), f);
}

TEST_F(ChooseAnswer, SuccessVisualAfterThePopupWhenItsDelayIsLonger) {
    auto* puzzle = Open();
    // Both delays count from the press. The popup opens at about 0.2 s with the visual still
    // hidden, and 0.45 s more reaches about 0.65 s, just past 0.6. A visual delay that started at
    // the popup would end at about 0.8 s and fail the last check.
    puzzle->timeTick = 0.6f;
    puzzle->timePopupWin = 0.2f;
    const Vec3 f = PosOf("Feathers");
    Press(f.x, f.y);
    EXPECT_TRUE(host->StepUntil([] { return EndPopupOpen(); }, 0.4f));
    EXPECT_FALSE(Part("Success")->IsActiveSelf());
    host->StepSeconds(0.45f);
    EXPECT_TRUE(Part("Success")->IsActiveSelf());
}

TEST_F(ChooseAnswer, WrongAnswerWobblesBuzzesAndFreezesForHalfASecond) {
    Open();
    platform::AudioSource* buzz = WrongSound();
    const Vec3 iron = PosOf("Iron"), f = PosOf("Feathers");
    Press(iron.x, iron.y);
    Release();
    EXPECT_TRUE(buzz->isPlaying());
    EXPECT_TRUE(Paused());
    host->StepSeconds(0.05f);
    EXPECT_GT(std::abs(PosOf("Iron").x - iron.x), 0.01f);  // shaking its head
    // The wobble is sideways only, so the height must match exactly.
    EXPECT_EQ(PosOf("Iron").y, iron.y);
    host->StepSeconds(0.25f);
    Press(f.x, f.y);  // frozen: not seen
    Release();
    host->StepSeconds(0.25f);
    EXPECT_EQ(PosOf("Iron"), iron);  // back where it was
    EXPECT_FALSE(Paused());
    // The same press that was dropped during the freeze now wins, so input is back.
    Press(f.x, f.y);
    EXPECT_TRUE(Paused());
}

// The freeze hands the pause back only if nothing else took it meanwhile.
TEST_F(ChooseAnswer, WrongAnswerFreezeKeepsThePauseOfAPopupOrAWin) {
    enum class Then { OpenPopup, Win };
    // The wrong answer's freeze is 0.2 s old when the popup or the win takes the pause. Stepping
    // 0.4 s more passes its end, where an unconditional unpause would resume the game under the
    // popup or the win.
    for (Then then : {Then::OpenPopup, Then::Win}) {
        SCOPED_TRACE(static_cast<int>(then));
        auto* puzzle = Open();
        const Vec3 iron = PosOf("Iron");
        Press(iron.x, iron.y);
        Release();
        ASSERT_TRUE(Paused());
        host->StepSeconds(0.2f);
        if (then == Then::OpenPopup) {
            GameSceneManager::Instance->ShowPopupSetting();
        } else {
            // Called directly, because a press on the right answer is not seen during the freeze.
            puzzle->Win();
        }
        host->StepSeconds(0.4f);
        EXPECT_EQ(PosOf("Iron"), iron);  // the freeze is over
        EXPECT_TRUE(Paused());
    }
}

TEST_F(ChooseAnswer, NeutralAndEmptyPressesDoNothingAndDragOnlyWhenAllowed) {
    auto* puzzle = Open();
    const Vec3 scale = PosOf("Scale");
    Press(-4.6f, -6.5f);
    Release();
    Press(scale.x, scale.y);
    MoveTo(scale.x + 1, scale.y - 1);
    EXPECT_EQ(PosOf("Scale"), scale);
    Release();
    EXPECT_FALSE(Paused());
    // The same gesture on the same neutral object, now with dragging allowed: it follows the
    // pointer at depth 10, and the release puts it back at its own position and depth.
    puzzle->isDrag = true;
    Press(scale.x, scale.y);
    MoveTo(scale.x + 1, scale.y - 1);
    EXPECT_NEAR(PosOf("Scale").x, scale.x + 1, 1e-3);
    EXPECT_FLOAT_EQ(PosOf("Scale").z, 10);
    Release();
    EXPECT_EQ(PosOf("Scale"), scale);
    EXPECT_FALSE(Paused());
}

TEST_F(ChooseAnswer, WrongAnswerReleasedDuringTheFreezeStaysSelected) {
    auto* puzzle = Open();
    puzzle->isDrag = true;
    const Vec3 iron = PosOf("Iron");
    // Gripped 0.2 to the right of its centre. The selection keeps that offset, so a pointer at x =
    // -4.0 later puts the card at -4.2, while y follows the pointer unchanged.
    Press(iron.x + 0.2f, iron.y);
    Release();  // inside the freeze: not seen
    host->StepSeconds(0.6f);
    // A press on nothing drags the old selection by its old grip.
    Press(-4.0f, -6.0f);
    MoveTo(-4.0f, -6.5f);
    EXPECT_NEAR(PosOf("Iron").x, -4.2f, 1e-3);
    EXPECT_NEAR(PosOf("Iron").y, -6.5f, 1e-3);
    Release();
    EXPECT_EQ(PosOf("Iron"), iron);
}

TEST_F(ChooseAnswer, WrongAnswerWithoutAScreenWobblesAndDoesNotCrash) {
    Open();
    const Vec3 iron = PosOf("Iron");
    // Taken before the manager is destroyed, so the card's position can be read afterwards without
    // another lookup.
    platform::Transform& card = Part("Iron")->transform();
    // A template shown on its own (a preview): no gameplay screen to pause.
    host->world().DestroyAtOnce(GameSceneManager::Instance);
    // Makes sure the wrong answer really runs with no current screen; otherwise the test would
    // only repeat the ordinary freeze.
    ASSERT_EQ(LevelScreen::current, nullptr);
    Press(iron.x, iron.y);
    Release();
    host->StepSeconds(0.05f);
    EXPECT_NE(card.position(), iron);
    host->StepSeconds(0.6f);
    EXPECT_EQ(card.position(), iron);
}

// The weights drawn on the crate, the block and the answer cards read in the player's language.
TEST_F(ChooseAnswer, WeightLabelsFollowTheLanguage) {
    struct Row {
        Language language;
        const char* ton;
        const char* kilo;
    };
    for (const Row& row :
         {Row{Language::English, "1 t", "1 kg"}, Row{Language::Japanese, "1トン", "1キロ"},
          Row{Language::Russian, "1 т", "1 кг"}}) {
        SCOPED_TRACE(static_cast<int>(row.language));
        Open();
        // Set after the level is open, so labels that already exist have to change their text.
        Localization::SetLanguage(row.language);
        for (const auto& [name, text] : {std::pair{"Labels/TonLabel", row.ton},
                                         {"CardLabels/TonCard", row.ton},
                                         {"Labels/KiloLabel", row.kilo},
                                         {"CardLabels/KiloCard", row.kilo}}) {
            platform::GameObject* label = Part(name);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->GetComponent<platform::Text>()->text, text) << name;
        }
        // The language is set through a static call and outlasts the level, so it goes back to
        // English before the next row or test.
        Localization::SetLanguage(Language::English);
        StopGame();
    }
}

}  // namespace
