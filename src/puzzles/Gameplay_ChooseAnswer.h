#pragma once
#include <memory>

#include "puzzles/GameplayBase.h"

namespace platform {
class Tween;
}

// Tap the right object; a wrong one wobbles (and flashes its mark, if it has one), the owl
// quips, and the puzzle freezes for half a second.
class Gameplay_ChooseAnswer : public GameplayBase {
public:
    platform::ObjectRef<platform::GameObject> triggerWin;
    std::vector<platform::ObjectRef<platform::GameObject>> listObjectFalse;
    std::vector<platform::ObjectRef<platform::GameObject>> listFalseIcon;
    bool isDrag = false;
    // The number each of listObjectFalse shows, for a "biggest number" level answered on the
    // level number: the biggest number on screen answers, the badge's own among them, so that
    // a level played early (a small number on its badge) is answered by its biggest card.
    std::vector<int32_t> numbers;

    static void Describe(platform::FieldTable<Gameplay_ChooseAnswer>& t);

    void OnFrame() override;
    void CheckHitObject() override;
    void DragObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

private:
    // With numbers: the index in listObjectFalse of the card that answers instead of the badge,
    // or -1 when the badge's number is the biggest (or there are no numbers).
    int CardBeatingTheBadge() const;
    void Wobble(platform::GameObject& o);

    std::shared_ptr<platform::Tween> wobble_;
    platform::ObjectRef<platform::GameObject> wobbled_;
    platform::Vec3 wobbledHome_;

    float startPosX = 0;
    float startPosY = 0;
    platform::ObjectRef<platform::GameObject> objectSelected;
    bool isBeingHeld = false;
    platform::Vec3 posOld;
};
