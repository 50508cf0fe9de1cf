/*
 * Checks that the component switches a skeleton's animation when its id changes to a valid index
 * of its name list, and otherwise leaves the animation alone.
 */
#include "puzzles/ChangeAnimation.h"

#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "support/TestHost.h"

namespace {

class ChangeAnimationTest : public HostTest {};

TEST_F(ChangeAnimationTest, SwitchesByIndexAndIgnoresIndicesOutOfRange) {
    StartEmpty();
    platform::GameObject* go = host->world().CreateObject("Character");
    auto* skeleton = go->AddComponent<platform::SkeletalAnimation>();
    for (const char* n : {"idle", "happy", "cry"}) {
        skeleton->animations.push_back({n, {}});
    }
    skeleton->SetAnimationName("idle");
    auto* change = go->AddComponent<ChangeAnimation>();
    change->list_aniName = {"idle", "happy", "cry"};
    host->StepFrames(1);
    skeleton->SetAnimationName("cry");  // id 0 was never applied: nothing switches back
    host->StepFrames(2);
    EXPECT_EQ(skeleton->AnimationName(), "cry");
    struct Step {
        int id;
        const char* expected;
    };
    // The list has three names, so -1 and 7 are out of range and must leave "idle" playing.
    for (const Step& s :
         {Step{1, "happy"}, Step{0, "idle"}, Step{-1, "idle"}, Step{7, "idle"}, Step{2, "cry"}}) {
        change->id = s.id;
        host->StepFrames(1);
        EXPECT_EQ(skeleton->AnimationName(), s.expected) << s.id;
    }
    // An index beyond the list switches as soon as the list is long enough.
    change->id = 3;
    host->StepFrames(1);
    change->list_aniName.push_back("happy");
    host->StepFrames(1);
    EXPECT_EQ(skeleton->AnimationName(), "happy");
}

}  // namespace
