#pragma once
#include <memory>
#include <vector>

#include "platform/EnumField.h"
#include "platform/Reflect.h"

namespace platform {

class Rigidbody2D;
struct ColliderBody;

// A 2D collider mirrored into the physics world for picks. A size of 0 (box), radius of 0
// (circle) or no points (polygon) fits the collider to the sprite of the object's renderer.
class Collider2D : public Component {
public:
    Vec2 offset{0, 0};
    bool isTrigger = false;
    static void Describe(FieldTable<Collider2D>& t) {
        t.Field("offset", &Collider2D::offset);
        t.Field("isTrigger", &Collider2D::isTrigger);
    }
    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), offset(o.offset), isTrigger(o.isTrigger) {}
    ~Collider2D() override;

    // The rigid body this collider belongs to (on its object or a parent), if any.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Physics plumbing: the shape in the object's local space, unscaled; polygons as points.
    virtual std::vector<Vec2> LocalOutline() const = 0;
    virtual bool IsCircle(Vec2& center, float& radius) const {
        (void)center;
        (void)radius;
        return false;
    }
    std::shared_ptr<ColliderBody> body;  // runtime, made when enabled
    uint64_t registration = 0;

protected:
    // The sprite's local bounds on this object, or a unit box without one.
    Rect SpriteBounds() const;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{0, 0};
    static void Describe(FieldTable<BoxCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("size", &BoxCollider2D::size);
    }
    std::vector<Vec2> LocalOutline() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0;
    static void Describe(FieldTable<CircleCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("radius", &CircleCollider2D::radius);
    }
    std::vector<Vec2> LocalOutline() const override { return {}; }
    bool IsCircle(Vec2& center, float& r) const override;
};

// A convex outline (concave outlines are split into triangles around their first point).
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    static void Describe(FieldTable<PolygonCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("points", &PolygonCollider2D::points);
    }
    std::vector<Vec2> LocalOutline() const override;
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Marks the object whose colliders below move as one body; picks report this object. Bodies
// are not simulated: the puzzles place objects themselves.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
    float gravityScale = 0;
    static void Describe(FieldTable<Rigidbody2D>& t) {
        t.Field("bodyType", &Rigidbody2D::bodyType);
        t.Field("gravityScale", &Rigidbody2D::gravityScale);
    }
};

template <>
struct FieldCodec<RigidbodyType2D> {
    static const std::vector<std::pair<const char*, RigidbodyType2D>>& Names();
    static void Read(const Json& j, RigidbodyType2D& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(RigidbodyType2D v) { return WriteNamedEnum(v, Names()); }
};

}  // namespace platform
