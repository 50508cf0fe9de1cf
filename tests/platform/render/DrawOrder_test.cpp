/*
 * Checks BatchByTexture, which returns item indices in draw order, moving items of one texture
 * next to each other unless an overlapping item between them forbids it. The first test compares
 * exact orders for small rows of boxes; the second takes a larger grid and checks the rule itself,
 * that overlapping pairs keep their order. Nothing is drawn, so textures are mere addresses.
 */
#include "platform/render/DrawOrder.h"

#include <gtest/gtest.h>

namespace {

using platform::DrawItem;

const int kA = 0, kB = 0;  // two textures, told apart by address
const void* const A = &kA;
const void* const B = &kB;

// Boxes are 1 by 1 and y defaults to 0, so in the table x alone decides what overlaps: boxes at 10
// and 10.5 do, boxes at 0 and 5 do not.
DrawItem At(const void* texture, float x, float y = 0, bool alone = false) {
    return {texture, {x, y, 1, 1}, alone};
}

TEST(DrawOrder, SharedTexturesJoinOnlyAcrossWhatTheyDoNotOverlap) {
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        std::vector<size_t> order;
    };
    const std::vector<Case> cases = {
        {"apart: the second A joins the first", {At(A, 0), At(B, 5), At(A, 10)}, {0, 2, 1}},
        {"B covers the second A: it stays on top", {At(A, 0), At(B, 10), At(A, 10.5f)}, {0, 1, 2}},
        {"B overlaps only the first A: still free", {At(A, 0), At(B, 0.5f), At(A, 10)}, {0, 2, 1}},
        {"touching boxes count as overlapping", {At(A, 0), At(B, 11), At(A, 10)}, {0, 1, 2}},
        {"the nearest A batch is joined",
         {At(A, 0), At(B, 5), At(A, 20), At(B, 30), At(A, 40)},
         {0, 2, 4, 1, 3}},
        {"a masked sprite joins nothing", {At(A, 0), At(A, 5, 0, true), At(A, 10)}, {0, 2, 1}},
        {"a masked sprite over it holds it back",
         {At(A, 0), At(B, 10, 0, true), At(A, 10)},
         {0, 1, 2}},
        {"empty", {}, {}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(platform::BatchByTexture(k.items), k.order) << k.what;
    }
}

TEST(DrawOrder, EveryOverlappingPairKeepsItsPaintersOrder) {
    // A grid of four textures where neighbours overlap: whatever joins, no overlapping pair
    // swaps.
    static const int more[2] = {};
    const void* textures[] = {A, B, &more[0], &more[1]};
    std::vector<DrawItem> items;
    for (int i = 0; i < 120; ++i) {
        // Steps of 0.8 with boxes 1 wide make neighbours overlap by 0.2. Since 7 % 4 is 3, the
        // texture changes at every step (0, 3, 2, 1, 0), so the given order has 119 switches for
        // its 120 items.
        items.push_back(
            {textures[(i * 7) % 4], {float(i % 12) * 0.8f, float(i / 12) * 0.8f, 1, 1}});
    }
    const std::vector<size_t> order = platform::BatchByTexture(items);
    ASSERT_EQ(order.size(), items.size());
    std::vector<size_t> place(items.size());
    for (size_t p = 0; p < order.size(); ++p) {
        // Inverts the permutation: order gives the item at a position, place the position of an
        // item.
        place[order[p]] = p;
    }
    auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    int switches = 0;
    for (size_t p = 1; p < order.size(); ++p) {
        switches += items[order[p]].texture != items[order[p - 1]].texture;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (overlap(items[i].bounds, items[j].bounds)) {
                EXPECT_LT(place[i], place[j]) << i << " and " << j;
            }
        }
    }
    EXPECT_LT(switches, 119);  // some joined
}

}  // namespace
