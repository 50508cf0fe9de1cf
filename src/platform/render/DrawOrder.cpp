/*
 * Reorders sprites so that those sharing a texture are drawn together without changing the
 * picture. One pass appends each item to its texture's latest batch or starts a new batch,
 * chaining members by index through next_; a second pass reads the chains out batch by batch. The
 * scratch vectors are refilled on each call and carry nothing over but their capacity.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

// Touching boxes count: filtered edges bleed by a pixel.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

size_t Slot(const void* texture, size_t mask) {
    return (reinterpret_cast<uintptr_t>(texture) >> 4) * 0x9E3779B97F4A7C15ull & mask;
}

}  // namespace

void BatchByTexture(const std::vector<DrawItem>& items, BatchScratch& s,
                    std::vector<size_t>& order) {
    // Marks both the end of a chain and "no batch to join".
    constexpr uint32_t kEnd = ~uint32_t{0};
    s.batches_.clear();
    s.next_.assign(items.size(), kEnd);
    // At most half the slots fill up, so probing always meets an empty one: 5 items get 16 slots.
    const size_t slots = std::bit_ceil(std::max<size_t>(8, items.size() * 2));
    s.latest_.assign(slots, {nullptr, 0});
    const size_t mask = slots - 1;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        size_t slot = Slot(item.texture, mask);
        while (s.latest_[slot].second && s.latest_[slot].first != item.texture) {
            slot = (slot + 1) & mask;
        }
        // Only the batches after the texture's latest one can be in the way; a texture seen
        // for the first time starts a batch at once.
        uint32_t join = kEnd;
        // For textures A, B, A the third item joins the first if it is clear of B, giving order 0,
        // 2, 1; if it touches B, the order stays 0, 1, 2.
        if (!item.alone && s.latest_[slot].second) {
            join = s.latest_[slot].second - 1;
            for (size_t b = join + 1; b < s.batches_.size() && join != kEnd; ++b) {
                const BatchScratch::Batch& batch = s.batches_[b];
                if (!Overlap(batch.box, item.bounds)) {
                    continue;
                }
                // The batch box may span gaps between members, so touching it proves nothing yet.
                for (uint32_t m = batch.first; m != kEnd; m = s.next_[m]) {
                    if (Overlap(items[m].bounds, item.bounds)) {
                        join = kEnd;
                        break;
                    }
                }
            }
        }
        const auto index = static_cast<uint32_t>(i);
        if (join != kEnd) {
            BatchScratch::Batch& batch = s.batches_[join];
            batch.box = Union(batch.box, item.bounds);
            s.next_[batch.last] = index;
            batch.last = index;
        } else {
            s.batches_.push_back({item.texture, item.alone, item.bounds, index, index});
            // A lone item is not entered for joining, but its batch still blocks later items that
            // overlap it.
            if (!item.alone) {
                s.latest_[slot] = {item.texture, static_cast<uint32_t>(s.batches_.size())};
            }
        }
    }
    order.clear();
    for (const BatchScratch::Batch& batch : s.batches_) {
        for (uint32_t m = batch.first; m != kEnd; m = s.next_[m]) {
            order.push_back(m);
        }
    }
}

std::vector<size_t> BatchByTexture(const std::vector<DrawItem>& items) {
    BatchScratch scratch;
    std::vector<size_t> order;
    BatchByTexture(items, scratch, order);
    return order;
}

}  // namespace platform
