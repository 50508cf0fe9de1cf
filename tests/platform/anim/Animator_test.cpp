/*
 * Runs the two animation components on live objects and checks what they do to a transform, a
 * sprite and a colour. Templates are written as JSON into temporary assets, loaded as prototypes
 * and instantiated in the host's world; StepSeconds then moves time on and the components are read
 * back. Expected numbers come from the motion's settings and the time stepped so far, so the steps
 * within a test build on each other and can't be reordered.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestHost.h"

namespace {

class AnimatorTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
    }
    // Every call reuses one path, so Prototypes is cleared after the write and before the load,
    // which keeps a template loaded earlier from standing in for the new JSON. Load is
    // dereferenced unchecked, so the JSON given here must be valid.
    platform::GameObject* Load(const std::string& json) {
        assets.Write("templates/anim.json", json);
        platform::Prototypes::Clear();
        return host->world().Instantiate(*platform::Prototypes::Load("templates/anim.json"));
    }
    TempAssets assets;
};

TEST_F(AnimatorTest, BooleanParametersPickTheStateAndLeavingAStateRestoresThePose) {
    auto* go = Load(R"({"root": {"name": "Marker", "position": [1, 2, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "shape:circle?d=50"},
      {"type": "Animator", "states": [
        {"name": "win", "parameter": "isWin", "motions": [{"type": "pulse", "amount": 0.5, "duration": 1}]},
        {"name": "fail", "parameter": "isFail", "motions": [{"type": "shake", "amount": 0.3, "duration": 0.5}]},
        {"name": "idle", "motions": [{"type": "spin", "duration": 2, "degrees": -360}]}]}]}})");
    auto* anim = go->GetComponent<platform::Animator>();
    auto& t = go->transform();
    // No parameter is set yet, so the state without one is chosen. A turn of -360 degrees in 2 s
    // gives -90 after 0.5 s; the tolerance of 6 degrees equals 1/30 s of that turn.
    host->StepSeconds(0.5f);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_NEAR(t.localRotation, -90, 6);

    anim->SetBool("isFail", true);
    host->StepSeconds(0.13f);
    EXPECT_EQ(anim->currentState(), "fail");
    EXPECT_FLOAT_EQ(t.localRotation, 0);  // the spin's pose is put back
    // The shake may push either way, so the distance from the template's x of 1 is measured, not
    // its sign.
    EXPECT_GT(std::fabs(t.localPosition.x - 1), 0.05f);

    // The first matching state wins when several hold.
    anim->SetBool("isWin", true);
    // isFail is still true here, so win is chosen by its place in the list. The x of exactly 1
    // shows that the shake was undone on the switch, and half of the 1 s pulse gives a scale of 1
    // + 0.5.
    host->StepSeconds(0.5f);
    EXPECT_EQ(anim->currentState(), "win");
    EXPECT_FLOAT_EQ(t.localPosition.x, 1);
    EXPECT_NEAR(t.localScale.x, 1.5f, 0.05f);  // half a pulse: the peak

    // No step follows, so disabling has to restore the scale at once.
    anim->SetEnabled(false);
    EXPECT_FLOAT_EQ(t.localScale.x, 1);
}

TEST_F(AnimatorTest, NamedAnimationsSwitchByNameAndFramesAndFadesPlay) {
    auto* go = Load(R"({"root": {"name": "Cat", "components": [
      {"type": "SpriteRenderer", "sprite": "shape:circle?d=50"},
      {"type": "SkeletalAnimation", "startingAnimation": "idle", "animations": [
        {"name": "idle", "motions": [{"type": "frames", "fps": 10, "frames": [
          "shape:circle?d=10", "shape:circle?d=20", "shape:circle?d=30"]}]},
        {"name": "vanish", "motions": [{"type": "fade", "amount": 0, "duration": 1, "loop": false}]}]}]}})");
    auto* skel = go->GetComponent<platform::SkeletalAnimation>();
    auto* sr = go->GetComponent<platform::SpriteRenderer>();
    // At 10 fps a frame lasts 0.1 s, so 0.15 s falls in the second one, 20 wide. After 0.35 s in
    // total the 0.3 s cycle has started again and the first one, 10 wide, shows.
    host->StepSeconds(0.15f);
    EXPECT_EQ(skel->AnimationName(), "idle");
    EXPECT_EQ(sr->GetSprite()->rect.width, 20);
    host->StepSeconds(0.2f);
    EXPECT_EQ(sr->GetSprite()->rect.width, 10);  // looped back to the first frame

    skel->SetAnimationName("vanish");
    // The step outlasts the 1 s fade. With loop off the alpha has to stay at its end value of 0.
    host->StepSeconds(1.2f);
    EXPECT_EQ(sr->GetSprite()->rect.width, 50);  // the frames' sprite is put back
    EXPECT_NEAR(sr->color.a, 0, 0.01f);

    // An unknown name is logged and leaves the current animation in place.
    skel->SetAnimationName("nope");
    EXPECT_EQ(skel->AnimationName(), "vanish");
    EXPECT_TRUE(platform::Log::ContainsError("no animation named nope"));
}

TEST_F(AnimatorTest, UnknownMotionTypeFailsTheLoad) {
    assets.Write("templates/bad.json", R"({"root": {"name": "X", "components": [
      {"type": "Animator", "states": [{"name": "a", "motions": [{"type": "wobble"}]}]}]}})");
    try {
        platform::Prototypes::Load("templates/bad.json");
        FAIL() << "loaded";
    } catch (const platform::ContentError& e) {
        // The rejected type is wobble, so finding pulse means the message names a motion type that
        // is accepted.
        EXPECT_NE(std::string(e.what()).find("pulse"), std::string::npos) << e.what();
    }
}

}  // namespace
