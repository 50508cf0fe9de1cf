// The puzzles read the pointer themselves: the game's UI taking a press (the level-start
// blocker, an opaque image) does not hide it from them; a view above the game (an ad's window)
// and an open popup's pause do. On the real game, level 1 (feathers), tapped where its stored
// solution taps.
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "puzzles/GameplayBase.h"
#include "scene/GameSceneManager.h"
#include "scene/Popup_Setting.h"
#include "support/LevelDesigns.h"
#include "support/TestHost.h"

namespace {

// Where level 1's stored solution taps: the answer.
platform::Vec2 FeathersAnswer() {
    const std::string level = LevelOfDesign("feathers");
    const std::string script = level.substr(0, level.size() - 5) + ".solution";  // .json
    std::istringstream in(platform::ReadTextFile(platform::Config::AssetsDir() + "/" + script));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        float time = 0, x = 0, y = 0;
        std::string command;
        if (words >> time >> command >> x >> y && command == "press") {
            return {x, y};
        }
    }
    throw std::runtime_error(script + ": no press");
}
const platform::Vec2& Feathers() {
    static const platform::Vec2 at = FeathersAnswer();
    return at;
}

class PuzzleInputTest : public HostTest {
protected:
    // The real game from its loading scene to the first level's first frame.
    void EnterFirstLevel() {
        StartGame();
        ASSERT_TRUE(host->StepUntil([] { return Scene() && Scene()->curGameplay; }, 20));
        levelStart = platform::Clock::gameTime;
    }
    static GameSceneManager* Scene() { return GameSceneManager::Instance; }
    static bool Won() { return Scene()->curGameplay && Scene()->curGameplay->HasWon(); }
    void WaitUntil(float sinceStart) {
        host->StepUntil([&] { return platform::Clock::gameTime >= levelStart + sinceStart; }, 5);
    }
    // A full-screen opaque image that takes presses, on its own canvas or under `parent`.
    static platform::GameObject* Cover(platform::Transform* parent, int order, bool coversScene) {
        auto& world = platform::World::Current();
        platform::GameObject* go = world.CreateObject("Cover", parent);
        if (!parent) {
            auto* canvas = go->AddComponent<platform::Canvas>();
            canvas->sortingOrder = order;
            canvas->coversScene = coversScene;
        }
        go->AddComponent<platform::RectTransform>()->StretchToParent();
        auto* image = go->AddComponent<platform::Image>();
        image->color = {0.1f, 0.1f, 0.1f, 1};
        image->raycastTarget = true;
        return go;
    }
    static bool CoverIsHit() {
        platform::GameObject* hit = platform::UiInput::HitTest(platform::WorldToScreen(Feathers()));
        return hit && hit->name == "Cover";
    }

    float levelStart = 0;
};

// Seconds after the level's first frame.
class BlockerTest : public PuzzleInputTest, public ::testing::WithParamInterface<float> {};

TEST_P(BlockerTest, TheAnswerTappedWhileTheLevelStartBlockerIsUpWins) {
    EnterFirstLevel();
    WaitUntil(GetParam());
    ASSERT_TRUE(Scene()->blockInput->IsActiveSelf());  // the blocker takes the press from the UI
    Tap(Feathers().x, Feathers().y);
    EXPECT_TRUE(Won());
}

INSTANTIATE_TEST_SUITE_P(Early, BlockerTest, ::testing::Values(0.05f, 0.2f));

TEST_F(PuzzleInputTest, AnOpaqueImageOfTheGameDoesNotHideTheAnswer) {
    EnterFirstLevel();
    WaitUntil(0.5f);
    ASSERT_FALSE(Scene()->blockInput->IsActiveSelf());
    Cover(&Scene()->formCanvas->transform(), 0, false);
    ASSERT_TRUE(CoverIsHit());
    Tap(Feathers().x, Feathers().y);
    EXPECT_TRUE(Won());
}

TEST_F(PuzzleInputTest, AViewAboveTheGameKeepsItsTouchesFromThePuzzle) {
    EnterFirstLevel();
    WaitUntil(0.5f);
    platform::GameObject* ad = Cover(nullptr, 30000, true);
    ASSERT_TRUE(CoverIsHit());
    Tap(Feathers().x, Feathers().y);
    EXPECT_FALSE(Won());
    ad->SetActive(false);
    Tap(Feathers().x, Feathers().y);
    EXPECT_TRUE(Won());
}

TEST_F(PuzzleInputTest, AnOpenPopupStillStopsThePuzzle) {
    EnterFirstLevel();
    WaitUntil(0.5f);
    Scene()->ShowPopupSetting();
    host->StepFrames(2);
    ASSERT_TRUE(Scene()->IsOpenPopUp());
    Tap(Feathers().x, Feathers().y);
    EXPECT_FALSE(Won());
}

}  // namespace
