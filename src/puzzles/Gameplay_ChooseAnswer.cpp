/*
 * Judges each press of a tap-the-answer level and, with isDrag, lets the picked object be carried
 * until release. OnFrame passes the pause gate, hands a press to CheckHitObject, then drives the
 * drag and drop of objectSelected. CheckHitObject first asks whether a card outranks the level
 * badge, because that decides if the badge or the card wins. Dropping decides nothing: the object
 * goes back to where it was gripped.
 */
#include "puzzles/Gameplay_ChooseAnswer.h"

#include <cmath>
#include <numbers>

#include "platform/Tween.h"
#include "puzzles/LevelScreen.h"

void Gameplay_ChooseAnswer::Describe(platform::FieldTable<Gameplay_ChooseAnswer>& t) {
    t.Base<GameplayBase>();
    t.Field("triggerWin", &Gameplay_ChooseAnswer::triggerWin);
    t.Field("listObjectFalse", &Gameplay_ChooseAnswer::listObjectFalse);
    t.Field("listFalseIcon", &Gameplay_ChooseAnswer::listFalseIcon);
    t.Field("isDrag", &Gameplay_ChooseAnswer::isDrag);
    t.Field("numbers", &Gameplay_ChooseAnswer::numbers);
}

// numbers runs parallel to listObjectFalse, so the shorter list bounds the search, and among equal
// cards the first is kept. With numbers {3, 9, 9}, a badge of 7 gives index 1, while a badge of 9
// gives -1.
int Gameplay_ChooseAnswer::CardBeatingTheBadge() const {
    if (numbers.empty() || answerOnScreen != ScreenPart::LevelNumber || !LevelScreen::current) {
        return -1;
    }
    int best = -1;
    for (size_t i = 0; i < numbers.size() && i < listObjectFalse.size(); ++i) {
        if (best < 0 || numbers[i] > numbers[static_cast<size_t>(best)]) {
            best = static_cast<int>(i);
        }
    }
    // A tie goes to the badge.
    return best >= 0 &&
                   numbers[static_cast<size_t>(best)] > LevelScreen::current->ShownLevelNumber()
               ? best
               : -1;
}

void Gameplay_ChooseAnswer::OnFrame() {
    if (IsPaused()) {
        return;
    }
    if (puzzle_input::Pressed()) {
        CheckHitObject();
    }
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

void Gameplay_ChooseAnswer::Wobble(platform::GameObject& o) {
    // A wrong card shakes its head: three fading wobbles sideways, back where it was.
    constexpr float kSeconds = 0.4f, kAmount = 0.12f;
    // A wobble still running is stopped and its object put home first; otherwise a second tap
    // could take a shifted position as home and the card would creep.
    if (wobble_) {
        wobble_->Kill();
        if (platform::GameObject* g = wobbled_.Get()) {
            g->transform().SetPosition(wobbledHome_);
        }
    }
    wobbled_ = &o;
    wobbledHome_ = o.transform().position();
    const platform::ObjectRef<platform::GameObject> ref(&o);
    const platform::Vec3 home = wobbledHome_;
    wobble_ = platform::Tween::Start(
        0, 1, kSeconds,
        [ref, home](float t) {
            // Six pi over the run makes three full sine waves, and 1 - t fades them: dx is about
            // 0.11 at t = 1/12 and 0 at t = 1, so the card ends at home.
            const float dx = kAmount * (1 - t) * std::sin(t * 6 * std::numbers::pi_v<float>);
            if (platform::GameObject* g = ref.Get()) {
                g->transform().SetPosition({home.x + dx, home.y, home.z});
            }
        },
        this, platform::Ease::Linear);
}

void Gameplay_ChooseAnswer::CheckHitObject() {
    const int beating = CardBeatingTheBadge();
    if (beating < 0 && TapsAnswerOnScreen()) {
        Win();
        return;
    }
    auto hit = puzzle_input::Pick();
    if (!hit) {
        return;
    }
    platform::GameObject* h = hit.collider;
    // The beating card also stands in listObjectFalse, so it must win here before the loop below
    // treats it as wrong.
    if (beating >= 0 && listObjectFalse[static_cast<size_t>(beating)] == h) {
        Win();
        return;
    }
    for (size_t i = 0; i < listObjectFalse.size(); ++i) {
        if (listObjectFalse[i] != h) {
            continue;
        }
        Wobble(*h);
        FreezeForWrongMove(i < listFalseIcon.size() ? listFalseIcon[i] : nullptr, 0.5f);
    }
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
