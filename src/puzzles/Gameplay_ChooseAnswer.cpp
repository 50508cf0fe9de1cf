/*
 * Judges a press against the wrong objects first and the right one second, and otherwise grips
 * what was hit. A wrong tap shows its icon, plays the wrong sound and sets the screen's finished
 * flag, which pauses this puzzle until a queued action clears it. Dragging is optional and never
 * decides the answer: a released object returns to its start.
 */
#include "puzzles/Gameplay_ChooseAnswer.h"

#include "core/CounterHelper.h"
#include "puzzles/LevelScreen.h"

void Gameplay_ChooseAnswer::Describe(platform::FieldTable<Gameplay_ChooseAnswer>& t) {
    t.Base<GameplayBase>();
    t.Field("triggerWin", &Gameplay_ChooseAnswer::triggerWin);
    t.Field("listObjectFalse", &Gameplay_ChooseAnswer::listObjectFalse);
    t.Field("listFalseIcon", &Gameplay_ChooseAnswer::listFalseIcon);
    t.Field("isDrag", &Gameplay_ChooseAnswer::isDrag);
}

void Gameplay_ChooseAnswer::OnFrame() {
    if (IsPaused()) {
        return;
    }
    if (puzzle_input::Pressed()) {
        CheckHitObject();
    }
    // Without isDrag a pick is still stored, but nothing moves it.
    if (!isDrag) {
        return;
    }
    if (puzzle_input::Held() && objectSelected) {
        DragObject();
    }
    if (puzzle_input::Released() && objectSelected) {
        DropObject();
    }
}

void Gameplay_ChooseAnswer::CheckHitObject() {
    // Checked before the pick, since the answering screen part need not have an object under the
    // finger.
    if (TapsAnswerOnScreen()) {
        Win();
        return;
    }
    auto hit = puzzle_input::Pick();
    if (!hit) {
        return;
    }
    // Answers are compared with the collider that was hit, while the grip below takes hit.picked.
    platform::GameObject* h = hit.collider;
    for (size_t i = 0; i < listObjectFalse.size(); ++i) {
        if (listObjectFalse[i] != h) {
            continue;
        }
        // Icons pair with wrong objects by index, and the list may be shorter: with two icons,
        // wrong object 2 gets none but still freezes the puzzle and plays the sound.
        platform::ObjectRef<platform::GameObject> icon =
            i < listFalseIcon.size() ? listFalseIcon[i] : nullptr;
        if (icon) {
            icon->SetActive(true);
        }
        if (LevelScreen::current) {
            // Makes IsPaused true, so presses during the half second are ignored.
            LevelScreen::current->SetFinished(true);
            LevelScreen::current->PlayWrong();
        }
        // The freeze is handed back only if nothing else took the pause meanwhile: an open
        // popup or a win keeps the puzzle paused.
        platform::ObjectRef<Gameplay_ChooseAnswer> self(this);
        CounterHelper::Instance()->QueueAction(
            0.5f,
            [self, icon] {
                const Gameplay_ChooseAnswer* puzzle = self.Get();
                LevelScreen* screen = LevelScreen::current;
                if (puzzle && !puzzle->HasWon() && screen && !screen->IsOpenPopUp()) {
                    screen->SetFinished(false);
                }
                // Outside the test above, so the icon is hidden even when the pause has to stay.
                if (icon) {
                    icon->SetActive(false);
                }
            },
            1);
    }
    // Also reached after a wrong match. An object listed as both would win, and HasWon then keeps
    // the queued action from lifting the pause.
    if (triggerWin == h) {
        Win();
        return;
    }
    objectSelected = hit.picked;
    TakeGrip(*hit.picked, posOld, startPosX, startPosY);
    isBeingHeld = true;
}

void Gameplay_ChooseAnswer::DragObject() {
    if (!isBeingHeld) {
        return;
    }
    if (auto* o = objectSelected.Get()) {
        MoveByGrip(*o, startPosX, startPosY, 10);
    }
}

void Gameplay_ChooseAnswer::DropObject() {
    isBeingHeld = false;
    if (auto* o = objectSelected.Get()) {
        o->transform().SetPosition(posOld);
    }
    objectSelected = nullptr;
}

void Gameplay_ChooseAnswer::DumpState(platform::Json& out) const {
    out["selected"] = objectSelected ? platform::Json(objectSelected->name) : platform::Json();
}
