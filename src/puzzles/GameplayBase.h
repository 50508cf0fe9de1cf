#pragma once
#include <vector>

#include "platform/EnumField.h"
#include "platform/Reflect.h"
#include "puzzles/LevelScreen.h"
#include "puzzles/PuzzleInput.h"

namespace platform {
class Animator;
}

// Base of every puzzle: the pause gate, the shared touch pattern and the win sequence.
class GameplayBase : public platform::Component {
public:
    platform::ObjectRef<platform::GameObject> hint;
    std::vector<platform::ObjectRef<platform::GameObject>> hints;
    platform::ObjectRef<platform::GameObject> objectTrue;
    platform::ObjectRef<platform::GameObject> objectFalse;
    platform::ObjectRef<platform::Animator> animator;
    float snapSensivity = 0.5f;
    float timePopupWin = 0;
    float timeTick = 0;
    // A part of the screen around the level that answers it when tapped (the level number...).
    ScreenPart answerOnScreen = ScreenPart::None;

    static void Describe(platform::FieldTable<GameplayBase>& t);

    virtual void CheckHitObject() {}
    virtual void DragObject() {}
    virtual void DropObject() {}
    virtual void Win();
    // Whether Win() ran; a mechanic's timed unpause must not undo a win.
    bool HasWon() const { return hasWon_; }

protected:
    // Whether this press lands on the screen part that answers the level.
    bool TapsAnswerOnScreen() const;

    // The pause switch of the scene controller; every mechanic's frame starts with it.
    static bool IsPaused();

    // One pick per touch: the four steps run after the pause gate.
    void RunTouchSteps(bool& isStartClick,
                       const platform::ObjectRef<platform::GameObject>& selected);

    // The drag grip: remembers the start position and the offset between finger and object.
    static void TakeGrip(platform::GameObject& object, platform::Vec3& posOld, float& startPosX,
                         float& startPosY);
    static void MoveByGrip(platform::GameObject& object, float startPosX, float startPosY, float z);

    // A wrong move: `shown` appears, the wrong sound plays (with `sound`) and the puzzle stops
    // for `seconds`. The pause is handed back only if nothing else took it meanwhile: an open
    // popup or a win keeps the puzzle paused.
    void FreezeForWrongMove(platform::ObjectRef<platform::GameObject> shown, float seconds,
                            bool sound = true);

    // Shows only the marker of the lowest index that `found` does not hold (while `hint` shows).
    void ShowFirstUnfoundMarker(const std::vector<int>& found, int count);

private:
    bool hasWon_ = false;
};

namespace platform {
template <>
struct FieldCodec<ScreenPart> {
    static const std::vector<std::pair<const char*, ScreenPart>>& Names();
    static void Read(const Json& j, ScreenPart& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(ScreenPart v) { return WriteNamedEnum(v, Names()); }
};
}  // namespace platform
