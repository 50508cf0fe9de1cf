/*
 * Hands out ids for live objects from one process-wide slot table and resolves them back to
 * pointers. Register fills a freed or new slot, and Unregister, which the destructor calls for any
 * object still holding an id, empties it and raises its generation. LookUp needs both parts of the
 * id to match, so an old id misses after its slot is reused.
 */
#include "platform/Object.h"

#include <cassert>
#include <vector>

namespace platform {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
}  // namespace

Object::~Object() {
    if (id_.index != 0) {
        Unregister(this);
    }
}

Object* Object::LookUp(ObjectId id) {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void Object::Register(Object* object) {
    assert(object->id_.index == 0);
    auto& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    object->id_ = {index, t.slots[index].generation};
    ++t.live;
}

void Object::Unregister(Object* object) {
    auto& t = T();
    ObjectId id = object->id_;
    if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].object != object) {
        return;
    }
    Slot& s = t.slots[id.index];
    s.object = nullptr;
    // An id {3, 1} stops matching here: slot 3 now has generation 2, which its next occupant
    // receives.
    ++s.generation;
    t.free.push_back(id.index);
    object->id_ = {};
    --t.live;
}

size_t Object::LiveCount() {
    return T().live;
}

}  // namespace platform
