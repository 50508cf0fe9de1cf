/*
 * Holds the steps that puzzles share: a touch turned into pick, drag and drop calls, the hint
 * markers, the win and the freeze after a wrong move. RunTouchSteps calls the virtual hooks, and
 * TakeGrip with MoveByGrip gives them a drag that keeps the finger's offset. Win and
 * FreezeForWrongMove both stop play through the finished flag on LevelScreen, which IsPaused
 * reads. Their later effects are queued on CounterHelper, so those actions check that what they
 * use still exists.
 */
#include "puzzles/GameplayBase.h"

#include <algorithm>

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "platform/anim/Animator.h"
#include "puzzles/LevelScreen.h"
#include "services/FirebaseManager.h"
#include "telemetry/OstrelSdk.h"

void GameplayBase::Describe(platform::FieldTable<GameplayBase>& t) {
    t.Field("hint", &GameplayBase::hint);
    t.Field("hints", &GameplayBase::hints);
    t.Field("objectTrue", &GameplayBase::objectTrue);
    t.Field("objectFalse", &GameplayBase::objectFalse);
    t.Field("animator", &GameplayBase::animator);
    t.Field("snapSensivity", &GameplayBase::snapSensivity);
    t.Field("timePopupWin", &GameplayBase::timePopupWin);
    t.Field("timeTick", &GameplayBase::timeTick);
    t.Field("answerOnScreen", &GameplayBase::answerOnScreen);
}

const std::vector<std::pair<const char*, ScreenPart>>& platform::FieldCodec<ScreenPart>::Names() {
    static const std::vector<std::pair<const char*, ScreenPart>> names{
        {"None", ScreenPart::None},
        {"LevelNumber", ScreenPart::LevelNumber},
        {"LevelBadge", ScreenPart::LevelBadge},
        {"Question", ScreenPart::Question}};
    return names;
}

bool GameplayBase::TapsAnswerOnScreen() const {
    return answerOnScreen != ScreenPart::None && LevelScreen::current &&
           LevelScreen::current->ScreenPartContains(answerOnScreen, puzzle_input::ScreenPoint());
}

bool GameplayBase::IsPaused() {
    // Without a scene controller (a template shown on its own) there is nothing to pause it.
    return LevelScreen::current && LevelScreen::current->IsFinished();
}

// Both arguments refer to the caller's own state, so an object that CheckHitObject selects there
// is already dragged in the same frame. The order is pick, drag, drop: on release the drop comes
// last.
void GameplayBase::RunTouchSteps(bool& isStartClick,
                                 const platform::ObjectRef<platform::GameObject>& selected) {
    if (!isStartClick) {
        if (puzzle_input::Pressed()) {
            CheckHitObject();
        } else if (puzzle_input::Held() && !selected) {
            // A touch whose first frame fell inside a pause picks now.
            CheckHitObject();
        }
    }
    if (puzzle_input::Held() && selected) {
        DragObject();
    }
    // Cleared on release even when nothing was selected, so that the next touch can pick again.
    if (puzzle_input::Released()) {
        isStartClick = false;
    }
    if (puzzle_input::Released() && selected) {
        DropObject();
    }
}

void GameplayBase::TakeGrip(platform::GameObject& object, platform::Vec3& posOld, float& startPosX,
                            float& startPosY) {
    // The grip is finger minus object: finger at x 5 and object at x 3 store 2, and MoveByGrip
    // then puts the object at 4 when the finger reaches 6. Without it the object's origin would
    // jump to the finger.
    const platform::Vec3 finger = puzzle_input::WorldPoint();
    posOld = object.transform().position();
    startPosX = finger.x - posOld.x;
    startPosY = finger.y - posOld.y;
}

void GameplayBase::MoveByGrip(platform::GameObject& object, float startPosX, float startPosY,
                              float z) {
    const platform::Vec3 finger = puzzle_input::WorldPoint();
    object.transform().SetPosition({finger.x - startPosX, finger.y - startPosY, z});
}

void GameplayBase::ShowFirstUnfoundMarker(const std::vector<int>& found, int count) {
    if (!hint || !hint->IsActiveSelf()) {
        return;
    }
    // Finds the smallest index not in found, whatever its order or duplicates: {2, 0} gives 1.
    // Once every index below count is found, no marker matches and the loop below turns them all
    // off.
    int first = 0;
    while (std::find(found.begin(), found.end(), first) != found.end()) {
        ++first;
    }
    for (int i = 0; i < count && i < static_cast<int>(hints.size()); ++i) {
        if (hints[i]) {
            hints[i]->SetActive(i == first);
        }
    }
}

void GameplayBase::Win() {
    // The gameplay scene provides the controller and the save owner; a template shown on its
    // own (a preview) still plays its success visual.
    LevelScreen* scene = LevelScreen::current;
    // Set for the release queued by FreezeForWrongMove, which may still be pending and must not
    // resume a level that has been won.
    hasWon_ = true;
    if (hint && hint->IsActiveSelf()) {
        hint->SetActive(false);
    }
    if (scene) {
        scene->SetFinished(true);
    }
    // Enabled here so that a caller can set its own flag once Win returns, as GamePlay_Power does
    // with isWin.
    if (animator) {
        animator->SetEnabled(true);
    }
    // The action captures a copy of the reference and not this, so it does not depend on the
    // puzzle still existing.
    auto shown = objectTrue;
    CounterHelper::Instance()->QueueAction(
        timeTick,
        [shown] {
            if (shown) {
                shown->SetActive(true);
            }
        },
        1);
    if (scene) {
        // The same delay as the popup request below, so input is blocked for the wait between the
        // win and the popup.
        scene->BlockInput(timePopupWin);
    }
    CounterHelper::Instance()->QueueAction(
        timePopupWin,
        [] {
            // The queue outlives the scene; a popup request for a scene that is gone is dropped.
            if (LevelScreen::current) {
                LevelScreen::current->ShowPopupEndGame();
            }
        },
        1);
    if (platform::GameObject* hand = scene ? scene->Hand() : nullptr;
        hand && hand->IsActiveSelf()) {
        hand->SetActive(false);
    }
    FirebaseManager::Log("level_win");
    const GameSave* save = DataManager::Record();
    // Without a save record the win is logged as level 0.
    const int level = save ? save->level : 0;
    Ostrel::OstrelSdk::LogPlay(0, level, Ostrel::GameLoggerLevelPlayState::WIN);
}

void GameplayBase::FreezeForWrongMove(platform::ObjectRef<platform::GameObject> shown,
                                      float seconds, bool sound) {
    if (shown) {
        shown->SetActive(true);
    }
    if (LevelScreen* screen = LevelScreen::current) {
        screen->SetFinished(true);
        if (sound) {
            screen->PlayWrong();
        }
    }
    // The puzzle is held by reference because it may be destroyed during the freeze.
    platform::ObjectRef<GameplayBase> self(this);
    CounterHelper::Instance()->QueueAction(
        seconds,
        [self, shown] {
            if (shown) {
                shown->SetActive(false);
            }
            const GameplayBase* puzzle = self.Get();
            LevelScreen* screen = LevelScreen::current;
            // The shown object is hidden in any case, but play resumes only if the puzzle still
            // exists and is not won, and no popup is open; otherwise the finished flag stays as it
            // is.
            if (puzzle && !puzzle->HasWon() && screen && !screen->IsOpenPopUp()) {
                screen->SetFinished(false);
            }
        },
        1);
}
