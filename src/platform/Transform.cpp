/*
 * Computes world values by walking the parent links on each read, with no cache, so a change to a
 * parent shows at once. Going up, each level applies scale, then rotation, then translation; the
 * inverse undoes them in the opposite order, from the root down. World setters convert to local
 * values through the parent. SetParent and Detach keep parent_ and the parent's child list in
 * step, and the order of that list is the sibling order.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace platform {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Maps a point from t's space to its parent's. With position (10, 0), rotation 90 and scale 2, the
// point (1, 0) scales to (2, 0), turns to (0, 2) and lands at about (10, 2).
Vec3 Apply(const Transform& t, Vec3 p) {
    const float c = std::cos(t.localRotation * kDegToRad);
    const float s = std::sin(t.localRotation * kDegToRad);
    const float x = p.x * t.localScale.x;
    const float y = p.y * t.localScale.y;
    return {t.localPosition.x + c * x - s * y, t.localPosition.y + s * x + c * y,
            t.localPosition.z + p.z * t.localScale.z};
}

// Undoes Apply: with the same transform, (10, 2) becomes the offset (0, 2), turns back to (2, 0)
// and divides to (1, 0).
Vec3 Unapply(const Transform& t, Vec3 p) {
    const float c = std::cos(-t.localRotation * kDegToRad);
    const float s = std::sin(-t.localRotation * kDegToRad);
    const float dx = p.x - t.localPosition.x;
    const float dy = p.y - t.localPosition.y;
    // A zero scale has no inverse. Dividing by 1 avoids a division by zero, but the original
    // coordinate on that axis cannot be recovered.
    auto safe = [](float v) { return v == 0 ? 1.f : v; };
    return {(c * dx - s * dy) / safe(t.localScale.x), (s * dx + c * dy) / safe(t.localScale.y),
            (p.z - t.localPosition.z) / safe(t.localScale.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        p = Apply(*t, p);
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Root first, down to this one.
    return Unapply(*this, parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 Transform::position() const {
    // Starts at the parent, because this transform's own rotation and scale don't move its origin.
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Adds the angles without wrapping them: 350 under a parent at 20 reads as 370.
float Transform::rotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        r += t->localRotation;
    }
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under a rotated parent
// with uneven scale.
Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent_) {
        s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
    }
    return s;
}

void Transform::Detach() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses to attach a transform to itself or to a descendant. Such a cycle would make the
    // walks up the parent links endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) {
        return;
    }
    // World values and the active state are read before relinking, since they depend on the old
    // parent.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const bool wasActive = owner_->IsActiveInTree();
    Detach();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    }
    // Position and rotation are kept, but localScale is left alone, so the world scale may change.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_->PropagateActive(wasActive);
}

// Looks at direct children only; among equal names the first sibling wins.
Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == name) {
            return c;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the other siblings. In [A, B, C], moving A to
    // 1 gives [B, A, C], and moving it to 5 gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping an oversized index to the end of the list.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

// A transform counts as a child of itself here; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
