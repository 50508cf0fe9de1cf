/*
 * Loads one scene of overlapping colliders and asks Physics2D::Raycast what lies at a point or
 * along a ray. Point picks are compared by object name through PickName, covering depth, drawing
 * order, ignored layers and ties. Further tests move, scale, turn and disable objects and pick
 * again without running a frame in between, so a query has to see such changes by itself.
 */
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "support/TestHost.h"

namespace {

class Physics2DTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        // Sprites measure 100 pixels to the unit, so Back spans -1 to 1 on both axes and Front has
        // a radius of 0.5. Ignored covers both from z -5, which makes it the nearest hit if its
        // layer were not skipped.
        assets.Write("templates/picks.json", R"({"root": {"name": "Root", "children": [
          {"name": "Back", "components": [
            {"type": "SpriteRenderer", "sprite": "shape:roundrect?w=200&h=200&r=20", "sortingOrder": 0},
            {"type": "BoxCollider2D"}]},
          {"name": "Front", "components": [
            {"type": "SpriteRenderer", "sprite": "shape:circle?d=100", "sortingOrder": 3},
            {"type": "CircleCollider2D"}]},
          {"name": "Near", "position": [1, 0, -1], "components": [
            {"type": "BoxCollider2D", "size": [1, 1]}]},
          {"name": "Ignored", "layer": 2, "position": [0, 0, -5], "components": [
            {"type": "BoxCollider2D", "size": [4, 4]}]},
          {"name": "Body", "position": [-3, 0, 0], "components": [{"type": "Rigidbody2D"}],
           "children": [{"name": "Part", "components": [
             {"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]}]}]},
          {"name": "Wide", "position": [0, -4, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shape:bar?w=200&h=100"},
            {"type": "BoxCollider2D", "offset": [0, 0]}]},
          {"name": "TwinA", "position": [6, -7, 0], "components": [{"type": "BoxCollider2D"}]},
          {"name": "TwinB", "position": [6, -7, 0], "components": [{"type": "BoxCollider2D"}]},
          {"name": "TwinC", "position": [6, -7, 0], "components": [{"type": "BoxCollider2D"}]}
        ]}})");
        host->world().Instantiate(*platform::Prototypes::Load("templates/picks.json"));
    }
    // Gives the name of the object in hit.transform, which for a collider under a rigid body is
    // the body, and an empty string when nothing is hit.
    std::string PickName(float x, float y) {
        auto hit = platform::Physics2D::Raycast({x, y});
        return hit ? hit.transform->gameObject().name : "";
    }
    TempAssets assets;
};

TEST_F(Physics2DTest, PickTakesNearestThenTopmostAndSkipsIgnoreLayer) {
    struct Case {
        float x, y;
        const char* expected;
    } cases[] = {
        {0, 0, "Front"},        // same z as Back, drawn on top; Ignored is closer but skipped
        {0.9f, 0, "Near"},      // z -1 beats both at z 0
        {-0.8f, 0.8f, "Back"},  // outside Front's circle
        {-3, 0, "Body"},        // a collider on a rigid body reports the body's object
        {-3.45f, 0.45f, ""},    // outside the triangle
        {0.9f, -3.6f, "Wide"},  // fitted to the 2x1 sprite
        {0.9f, -3.4f, ""},     {5, 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickName(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
    }
    // The same hit tells the two apart: transform leads to Body, while collider is still the one
    // on its child Part.
    auto hit = platform::Physics2D::Raycast({-3, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Part");
}

TEST_F(Physics2DTest, PicksFollowMovedScaledAndDisabledObjects) {
    auto* front = host->world().Find("Front");
    front->transform().SetPosition({10, 10, 0});
    EXPECT_EQ(PickName(0, 0), "Back");
    EXPECT_EQ(PickName(10.3f, 10), "Front");
    // Three times the size moves Back's right edge from 1 to 3, so x = 2.5 is now inside.
    host->world().Find("Back")->transform().localScale = {3, 3, 1};
    EXPECT_EQ(PickName(2.5f, 0), "Back");
    host->world().Find("Back")->SetActive(false);
    EXPECT_EQ(PickName(-0.8f, 0.8f), "");
    // The half turn points the triangle down. (-3.45, -0.45) lay just inside its old left edge, at
    // about -3.475 for that height, and is now outside; (-3, 0.45) is inside either way, so the
    // second pick proves the turn.
    host->world().Find("Body")->transform().localRotation = 180;
    EXPECT_EQ(PickName(-3, 0.45f), "Body");
    EXPECT_EQ(PickName(-3.45f, -0.45f), "");
}

// Same place, z and order: the one made last is on top, whatever order the broad phase
// reports them in (moving a collider re-inserts it there).
TEST_F(Physics2DTest, PickTieGoesToTheColliderMadeLast) {
    EXPECT_EQ(PickName(6, -7), "TwinC");
    // Each twin in turn leaves and comes back, so each is once the latest to be re-inserted. The
    // pick at (20, 20) confirms that the collider really went along.
    for (const char* name : {"TwinC", "TwinA", "TwinB"}) {
        auto& t = host->world().Find(name)->transform();
        t.SetPosition({20, 20, 0});
        EXPECT_EQ(PickName(20, 20), name);
        t.SetPosition({6, -7, 0});
        EXPECT_EQ(PickName(6, -7), "TwinC") << "after moving " << name;
    }
}

TEST_F(Physics2DTest, RayAlongDirectionHitsFirstCollider) {
    auto hit = platform::Physics2D::Raycast({-8, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.transform->gameObject().name, "Body");
    // At y = 0 the triangle's left side is halfway between x = -3.5 and x = -3, so the ray from -8
    // meets it at -3.25, after 4.75 units.
    EXPECT_NEAR(hit.distance, 8 - 3.25f, 0.05f);
    EXPECT_FALSE(platform::Physics2D::Raycast({-8, 0}, {-1, 0}));
}

}  // namespace
