#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform {

// One sprite in painter's order, as the batcher sees it.
struct DrawItem {
    const void* texture = nullptr;
    Rect bounds;         // world-space box around what it draws
    bool alone = false;  // drawn in a pass of its own (masked): never joins a batch
};

// What BatchByTexture keeps from call to call, so that a steady frame allocates nothing.
class BatchScratch {
private:
    friend void BatchByTexture(const std::vector<DrawItem>&, BatchScratch&, std::vector<size_t>&);
    struct Batch {
        const void* texture;
        bool alone;
        Rect box;  // around every member, a quick test before the members' own
        uint32_t first, last;
    };
    std::vector<Batch> batches_;
    std::vector<uint32_t> next_;  // per item: the next member of its batch
    // Open addressing from texture to 1 + its latest batch that others may join (0: none).
    std::vector<std::pair<const void*, uint32_t>> latest_;
};

// The draw order of items given in painter's order. An item moves back to join the latest
// batch of its texture when nothing drawn in between overlaps it, so the picture is the
// painter's while sprites that share a texture are drawn together.
void BatchByTexture(const std::vector<DrawItem>& items, BatchScratch& scratch,
                    std::vector<size_t>& order);
std::vector<size_t> BatchByTexture(const std::vector<DrawItem>& items);

}  // namespace platform
