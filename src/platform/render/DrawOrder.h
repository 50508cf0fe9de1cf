#pragma once
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace platform {

// One sprite in painter's order, as the batcher sees it.
struct DrawItem {
    const void* texture = nullptr;
    Rect bounds;         // world-space box around what it draws
    bool alone = false;  // drawn in a pass of its own (masked): never joins a batch
};

// The draw order of items given in painter's order. An item moves back to join the nearest
// earlier batch of its texture when nothing drawn in between overlaps it, so the picture is the
// painter's while sprites that share a texture are drawn together.
std::vector<size_t> BatchByTexture(const std::vector<DrawItem>& items);

}  // namespace platform
