/*
 * Answers point, ray and screen picks against enabled 2D colliders, using Box2D as a spatial
 * index: bodies are static, fixtures are sensors, and this code never steps the world. Enabling a
 * collider gives it an empty body; Sync fills in fixtures and pose later, when AllAt runs it just
 * before a query. Raycast goes through AllAt first, so its cast sees the same synced state. A
 * single PhysicsState holds the world and the collider list. Fixtures carry raw collider pointers
 * to the callbacks, so a body must be destroyed no later than its collider.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

// One collider's body in the Box2D world and the pose it was last synced to.
struct ColliderBody {
    b2Body* body = nullptr;
    Vec3 position;
    float rotation = 0;
    Vec3 scale;
    std::vector<Vec2> outline;
    Vec2 circleCenter;
    // Negative means the shape comes from the outline; zero or more means a circle.
    float circleRadius = -1;
    // False until the first Sync, which forces both the fixtures and the pose to be applied once
    // whatever the cached values are.
    bool built = false;
};

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

struct PhysicsState {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, 0));
    std::vector<Collider2D*> colliders;
    // Keeps counting across Reset, so a later registration has the higher number.
    uint64_t nextRegistration = 1;
};
PhysicsState& S() {
    static PhysicsState s;
    return s;
}

// Replaces all of the body's fixtures with ones made from the cached shape. Box2D bodies have no
// scale, so the scale is multiplied into the vertices here and a scale change needs a rebuild.
void BuildFixtures(Collider2D& c, ColliderBody& b, Vec3 scale) {
    for (b2Fixture* f = b.body->GetFixtureList(); f;) {
        // The next pointer is read first because DestroyFixture frees f.
        b2Fixture* next = f->GetNext();
        b.body->DestroyFixture(f);
        f = next;
    }
    b2FixtureDef def;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    def.isSensor = true;
    if (b.circleRadius >= 0) {
        b2CircleShape circle;
        circle.m_p.Set(b.circleCenter.x * scale.x, b.circleCenter.y * scale.y);
        // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at
        // scale (2, -3) gives 1.5. The floor keeps the radius above zero.
        circle.m_radius =
            std::max(0.001f, b.circleRadius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        def.shape = &circle;
        b.body->CreateFixture(&def);
        return;
    }
    std::vector<b2Vec2> pts;
    for (Vec2 p : b.outline) {
        pts.emplace_back(p.x * scale.x, p.y * scale.y);
    }
    // The collider keeps its body but has no fixture, so no query finds it.
    if (pts.size() < 3) {
        return;
    }
    // A fan of triangles keeps concave outlines (drawn around their first point) usable.
    auto addPolygon = [&](const b2Vec2* v, int n) {
        // Box2D asserts on slivers and welded points; skip them instead.
        float area = 0;
        for (int i = 0; i < n; ++i) {
            const b2Vec2 e = v[(i + 1) % n] - v[i];
            if (e.Length() < 4 * b2_linearSlop) {
                return;
            }
            // Sums to twice the signed area. Its sign depends on the winding, which a mirrored
            // scale reverses, so the test below takes the absolute value.
            area += b2Cross(v[i], v[(i + 1) % n]);
        }
        if (std::fabs(area) < 1e-4f) {
            return;
        }
        b2PolygonShape poly;
        poly.Set(v, n);
        def.shape = &poly;
        b.body->CreateFixture(&def);
    };
    if (pts.size() <= b2_maxPolygonVertices) {
        // Box2D takes the convex hull; good for boxes and convex outlines.
        bool convex = true;
        const size_t n = pts.size();
        // The last non-zero turn. Turns of both signs mean a concave outline; collinear points
        // give zero and are ignored.
        float sign = 0;
        for (size_t i = 0; i < n; ++i) {
            const b2Vec2 a = pts[i], bb = pts[(i + 1) % n], cc = pts[(i + 2) % n];
            const float cross = b2Cross(bb - a, cc - bb);
            if (cross != 0) {
                if (sign != 0 && (cross > 0) != (sign > 0)) {
                    convex = false;
                }
                sign = cross;
            }
        }
        if (convex) {
            addPolygon(pts.data(), static_cast<int>(n));
            return;
        }
    }
    // An outline of n points gives n - 2 triangles: five points make (0,1,2), (0,2,3) and (0,3,4).
    // They all point back to the same collider.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const b2Vec2 tri[3] = {pts[0], pts[i], pts[i + 1]};
        addPolygon(tri, 3);
    }
}

// Brings the body in line with the component and its transform. Shape and pose are compared
// separately, so a collider that only moves or turns costs a SetTransform and keeps its fixtures.
void Sync(Collider2D& c) {
    if (!c.body) {
        return;
    }
    ColliderBody& b = *c.body;
    const Transform& t = c.transform();
    const Vec3 pos = t.position();
    const float rot = t.rotation();
    const Vec3 scale = t.lossyScale();
    Vec2 center;
    float radius = -1;
    if (!c.IsCircle(center, radius)) {
        // IsCircle may have written to radius before returning false; the reset keeps "negative
        // means outline" true.
        radius = -1;
    }
    std::vector<Vec2> outline = radius >= 0 ? std::vector<Vec2>{} : c.LocalOutline();
    // This must be worked out before the cache is overwritten and the outline moved from.
    const bool shapeChanged = !b.built || !(scale == b.scale) || outline != b.outline ||
                              radius != b.circleRadius || !(center == b.circleCenter);
    if (shapeChanged) {
        b.scale = scale;
        b.outline = std::move(outline);
        b.circleRadius = radius;
        b.circleCenter = center;
        BuildFixtures(c, b, scale);
    }
    if (!b.built || !(pos == b.position) || rot != b.rotation) {
        b.body->SetTransform(b2Vec2(pos.x, pos.y), rot * kDegToRad);
        b.position = pos;
        b.rotation = rot;
    }
    b.built = true;
}

bool Pickable(const Collider2D* c, int layerMask) {
    const GameObject& go = c->gameObject();
    return c->isActiveAndEnabled() && (layerMask & (1 << go.layer)) != 0;
}

int DrawOrder(const Collider2D* c) {
    if (auto* sr = c->gameObject().GetComponent<SpriteRenderer>()) {
        return sr->sortingOrder;
    }
    // Colliders without a sprite lose a tie in z to those with a higher sorting order.
    return std::numeric_limits<int>::min();
}

// Nearest the camera first: smaller z, then drawn on top, then the later one.
bool Better(const Collider2D* a, const Collider2D* b) {
    const float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) {
        return za < zb;
    }
    const int oa = DrawOrder(a), ob = DrawOrder(b);
    if (oa != ob) {
        return oa > ob;
    }
    // Registration numbers are unique, so two different colliders never compare equal and the sort
    // order is fully determined.
    return a->registration > b->registration;
}

RaycastHit2D MakeHit(Collider2D* c, Vec2 point, float distance) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
    hit.point = point;
    hit.distance = distance;
    return hit;
}

}  // namespace

// ---- Collider2D ----

Collider2D::~Collider2D() {
    auto& list = S().colliders;
    // Does nothing when OnDisable has already removed the collider.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (body && body->body) {
        S().world->DestroyBody(body->body);
        // The ColliderBody is held by a shared pointer, so the destroyed body's address is cleared
        // for anyone still holding it.
        body->body = nullptr;
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().FindInParents<Rigidbody2D>();
}

void Collider2D::OnEnable() {
    // A second enable without a disable in between neither creates another body nor registers the
    // collider twice.
    if (body) {
        return;
    }
    body = std::make_shared<ColliderBody>();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body->body = S().world->CreateBody(&def);
    // Taken afresh on every enable, so a collider switched off and on again counts as the latest
    // in Better.
    registration = S().nextRegistration++;
    S().colliders.push_back(this);
}

void Collider2D::OnDisable() {
    auto& list = S().colliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (body && body->body) {
        S().world->DestroyBody(body->body);
    }
    body.reset();
}

Rect Collider2D::SpriteBounds() const {
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>(); sr && sr->GetSprite()) {
        return sr->GetSprite()->localBounds();
    }
    // Without a sprite the shape falls back to a unit square centred on the object.
    return {-0.5f, -0.5f, 1, 1};
}

std::vector<Vec2> BoxCollider2D::LocalOutline() const {
    Rect r;
    // Both sides must be positive, else the sprite's bounds are used; the offset applies either
    // way. Size (2, 1) with offset (0.5, 0) runs from (-0.5, -0.5) to (1.5, 0.5).
    if (size.x > 0 && size.y > 0) {
        r = {-size.x / 2, -size.y / 2, size.x, size.y};
    } else {
        r = SpriteBounds();
    }
    const float x0 = r.x + offset.x, y0 = r.y + offset.y;
    return {{x0, y0}, {x0 + r.width, y0}, {x0 + r.width, y0 + r.height}, {x0, y0 + r.height}};
}

bool CircleCollider2D::IsCircle(Vec2& center, float& r) const {
    if (radius > 0) {
        center = offset;
        r = radius;
    } else {
        const Rect b = SpriteBounds();
        center = {b.x + b.width / 2 + offset.x, b.y + b.height / 2 + offset.y};
        // The longer side decides: sprite bounds of 2 x 1 give radius 1, which reaches past the
        // short sides.
        r = std::max(b.width, b.height) / 2;
    }
    return true;
}

std::vector<Vec2> PolygonCollider2D::LocalOutline() const {
    if (points.size() >= 3) {
        std::vector<Vec2> out;
        for (Vec2 p : points) {
            out.push_back(p + offset);
        }
        return out;
    }
    // Fewer than three points enclose nothing, so the sprite's rectangle stands in.
    const Rect r = SpriteBounds();
    const float x0 = r.x + offset.x, y0 = r.y + offset.y;
    return {{x0, y0}, {x0 + r.width, y0}, {x0 + r.width, y0 + r.height}, {x0, y0 + r.height}};
}

const std::vector<std::pair<const char*, RigidbodyType2D>>& FieldCodec<RigidbodyType2D>::Names() {
    static const std::vector<std::pair<const char*, RigidbodyType2D>> names = {
        {"Dynamic", RigidbodyType2D::Dynamic},
        {"Kinematic", RigidbodyType2D::Kinematic},
        {"Static", RigidbodyType2D::Static},
    };
    return names;
}

// ---- Physics2D ----

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    const float len = direction.Length();
    if (len == 0) {
        const std::vector<Collider2D*> at = AllAt(origin, layerMask);
        return at.empty() ? RaycastHit2D{} : MakeHit(at.front(), origin, 0);
    }
    PhysicsState& s = S();
    // Box2D needs a finite end point, so an infinite distance becomes a long finite one.
    const float reach = std::isfinite(distance) ? distance : 1e5f;
    const Vec2 dir = direction * (1 / len);
    struct Ray : b2RayCastCallback {
        int mask;
        Collider2D* best = nullptr;
        // Box2D reports fractions from 0 to 1, so the first accepted fixture always replaces this.
        float fraction = 2;
        b2Vec2 point;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float frac) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!c || !Pickable(c, mask)) {
                // Tells Box2D to ignore this fixture and carry on with the ray unchanged.
                return -1;
            }
            if (frac < fraction) {
                fraction = frac;
                best = c;
                point = p;
            }
            // Clips the ray to this hit, so Box2D goes on looking only for nearer ones.
            return frac;
        }
    } r;
    r.mask = layerMask;
    // A ray that starts inside a collider hits it at once.
    RaycastHit2D inside = Raycast(origin, {0, 0}, 0, layerMask);
    // The point query above also ran Sync on the pickable colliders. The world cast below relies
    // on that and would otherwise meet stale poses.
    if (inside) {
        return inside;
    }
    const b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
    s.world->RayCast(&r, p1, p2);
    if (!r.best) {
        return {};
    }
    // The fraction is of the whole reach. Direction (3, 4) with distance 10 ends at origin + (6,
    // 8), and a fraction of 0.25 is a distance of 2.5.
    return MakeHit(r.best, {r.point.x, r.point.y}, r.fraction * reach);
}

std::vector<Collider2D*> Physics2D::AllAt(Vec2 point, int layerMask) {
    PhysicsState& s = S();
    // Works on a copy, so a change to the registered list during Sync cannot invalidate the loop.
    const std::vector<Collider2D*> colliders = s.colliders;
    for (Collider2D* c : colliders) {
        if (Pickable(c, layerMask)) {
            Sync(*c);
        }
    }
    struct Query : b2QueryCallback {
        b2Vec2 point;
        int mask;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (c && Pickable(c, mask) && f->TestPoint(point)) {
                found.push_back(c);
            }
            return true;
        }
    } q;
    q.point.Set(point.x, point.y);
    q.mask = layerMask;
    b2AABB box;
    // The small box only gathers candidates by their bounding boxes; TestPoint then decides on the
    // real shape.
    box.lowerBound = q.point - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.point + b2Vec2(0.001f, 0.001f);
    s.world->QueryAABB(&q, box);
    std::sort(q.found.begin(), q.found.end(), Better);
    return q.found;
}

RaycastHit2D Physics2D::PickAtScreen(Vec2 screen, int layerMask) {
    Camera* cam = Camera::main();
    if (!cam) {
        return {};
    }
    const Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Raycast(w.xy(), {0, 0}, 0, layerMask);
}

int Physics2D::ColliderCount() {
    return static_cast<int>(S().colliders.size());
}

void Physics2D::Reset() {
    PhysicsState& s = S();
    // Pointers into the old world are dropped before it is replaced, so a later OnDisable or
    // destructor does not hand a dead body to the new world. A collider that is still enabled
    // stays out of picks until OnEnable runs again.
    for (Collider2D* c : s.colliders) {
        if (c->body) {
            c->body->body = nullptr;
        }
        c->body.reset();
    }
    s.colliders.clear();
    s.world = std::make_unique<b2World>(b2Vec2(0, 0));
}

}  // namespace platform
