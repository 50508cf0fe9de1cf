#include "puzzles/ChangeAnimation.h"

#include "platform/anim/Animator.h"

void ChangeAnimation::OnCreate() {
    skeletonAnimation = gameObject().GetComponent<platform::SkeletalAnimation>();
}

void ChangeAnimation::OnFrame() {
    if (id < 0 || id == id_old) {
        return;
    }
    // An index beyond the list is tried again next frame.
    if (id < static_cast<int32_t>(list_aniName.size())) {
        if (auto* s = skeletonAnimation.Get()) {
            s->SetAnimationName(list_aniName[id]);
        }
        id_old = id;
    }
}
