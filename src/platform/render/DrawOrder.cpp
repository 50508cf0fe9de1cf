#include "platform/render/DrawOrder.h"

#include <algorithm>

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

struct Batch {
    const void* texture;
    bool alone;
    Rect box;  // around every member, a quick test before the members' own
    std::vector<size_t> members;
};

bool Overlaps(const Batch& batch, const Rect& r, const std::vector<DrawItem>& items) {
    if (!Overlap(batch.box, r)) {
        return false;
    }
    for (size_t m : batch.members) {
        if (Overlap(items[m].bounds, r)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<size_t> BatchByTexture(const std::vector<DrawItem>& items) {
    std::vector<Batch> batches;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Batch* join = nullptr;
        for (size_t b = batches.size(); !item.alone && b-- > 0;) {
            Batch& batch = batches[b];
            if (!batch.alone && batch.texture == item.texture) {
                join = &batch;
                break;
            }
            if (Overlaps(batch, item.bounds, items)) {
                break;
            }
        }
        if (join) {
            join->box = Union(join->box, item.bounds);
            join->members.push_back(i);
        } else {
            batches.push_back({item.texture, item.alone, item.bounds, {i}});
        }
    }
    std::vector<size_t> order;
    order.reserve(items.size());
    for (const Batch& batch : batches) {
        order.insert(order.end(), batch.members.begin(), batch.members.end());
    }
    return order;
}

}  // namespace platform
