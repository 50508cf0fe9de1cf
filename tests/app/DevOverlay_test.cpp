// The level maker's overlay: the pointer's world point and the colliders under it.
#include "app/DevOverlay.h"

#include <gtest/gtest.h>

#include "app/LevelMaker.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "support/TestHost.h"

namespace {

class DevOverlayTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        host->world().CreateObject("Main Camera")->AddComponent<platform::Camera>();
        // A lid on a box at the centre, and a door up and to the right.
        const auto proto =
            platform::Prototypes::Parse("test/overlay.json", platform::Json::parse(R"(
            {"root": {"name": "Level_Test", "children": [
              {"name": "Box", "position": [0, 0, 0], "components": [
                 {"type": "BoxCollider2D", "size": [3, 3]},
                 {"type": "SpriteRenderer", "sprite": "shape:circle?d=300", "sortingOrder": 1}],
               "children": [{"name": "Lid", "position": [0, 1, 0], "components": [
                 {"type": "BoxCollider2D", "size": [1, 1]},
                 {"type": "SpriteRenderer", "sprite": "shape:circle?d=100", "sortingOrder": 5}]}]},
              {"name": "Door", "position": [3, 3, 0], "components": [
                 {"type": "BoxCollider2D", "size": [1, 1]}]},
              {"name": "Cloud", "position": [-3, 3, 0], "components": [
                 {"type": "SpriteRenderer", "sprite": "shape:circle?d=100"}]}]}})"));
        host->world().Instantiate(*proto);
        host->StepFrames(1);
    }
};

TEST_F(DevOverlayTest, NamesWhatIsUnderThePointerTopFirst) {
    const std::string lid = DevOverlay::Describe({0.1f, 1.2f});
    EXPECT_NE(lid.find("x 0.10  y 1.20"), std::string::npos) << lid;
    // The lid is drawn on top, so a tap takes it first; its path names its parents.
    const auto lidAt = lid.find("Lid < Box"), boxAt = lid.find("|  Box");
    EXPECT_NE(lidAt, std::string::npos) << lid;
    EXPECT_NE(boxAt, std::string::npos) << lid;
    EXPECT_LT(lidAt, boxAt) << lid;
    EXPECT_EQ(lid.find("Door"), std::string::npos) << lid;
    // A picture without a collider is named after the colliders, as art.
    const std::string cloud = DevOverlay::Describe({-3.2f, 3.1f});
    EXPECT_NE(cloud.find("   art: Cloud"), std::string::npos) << cloud;
    EXPECT_EQ(lid.find("art:"), std::string::npos) << lid;
    const std::string empty = DevOverlay::Describe({-4, -4});
    EXPECT_EQ(empty, "  x -4.00  y -4.00") << empty;
}

TEST_F(DevOverlayTest, FollowsThePointerAndHides) {
    DevOverlay* overlay = DevOverlay::Create();
    Tap(3, 3);
    host->StepFrames(1);
    const platform::GameObject* text = Find("DevOverlayText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetComponent<platform::Text>()->text.find("Door"), std::string::npos);
    overlay->Show(false);
    host->StepFrames(1);
    EXPECT_EQ(Find("DevOverlayText"), nullptr);
}

TEST(LevelMakerTest, TheNumberComesFromTheFileName) {
    EXPECT_EQ(LevelNumberOf("assets/levels/level_61.json"), 61);
    EXPECT_EQ(LevelNumberOf("/tmp/level_07.json"), 7);
    EXPECT_EQ(LevelNumberOf("/tmp/mine.json"), 0);
    EXPECT_EQ(LevelNumberOf("/tmp/level_07.json.bak"), 0);
}

}  // namespace
