// Ray, shape and overlap queries of the physics world.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

// "As far as you like" still needs an end point for Box2D.
constexpr float MAX_QUERY_DISTANCE = 100000.0f;
// A shape cast counts as touching within this distance.
constexpr float CAST_TOLERANCE = 0.5f * b2_linearSlop;
// Bounds the work per fixture; a sweep that has not reached contact by then counts as a miss.
constexpr int MAX_CAST_ITERATIONS = 32;

// The one filter that all queries share, applied through Candidates or the ray callback. Fixtures
// without a collider are skipped, which also lets callers use ColliderOf without a null check.
bool Passes(const b2Fixture* f, LayerMask mask) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    return mask.Contains(c->gameObject().layer);
}

// Clamps to 0..100000: an infinite distance becomes 100000 and -3 becomes 0.
float QueryLength(float distance) {
    if (!(distance >= 0)) return 0;  // negative or NaN
    return std::min(distance, MAX_QUERY_DISTANCE);
}

// The shape's own rounding, but not Box2D's polygon skin, which is not part of the shape as authored.
float CoreRadius(const b2Shape* shape) {
    if (shape->GetType() == b2Shape::e_circle) return shape->m_radius;
    // The 1% margin keeps float error from making a polygon with just the default skin look
    // rounded. Edges and chains fall through to 0.
    if (shape->GetType() == b2Shape::e_polygon && shape->m_radius > b2_polygonRadius * 1.01f) return shape->m_radius;
    return 0;
}

// Broad phase only: these fixtures have bounds that may meet the box, so callers still need an
// exact test.
std::vector<b2Fixture*> Candidates(b2World& world, const b2AABB& box, LayerMask mask) {
    struct Query : b2QueryCallback {
        LayerMask mask;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            // A chain has one proxy per edge, so Box2D can report the same fixture several times.
            if (Passes(f, mask) && std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
            return true;
        }
    } q;
    q.mask = mask;
    world.QueryAABB(&q, box);
    return q.found;
}

RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, Vec2 centroid, float fraction, float length) {
    RaycastHit2D hit;
    hit.collider = c->SelfRef<Collider2D>();
    hit.point = point;
    hit.normal = normal;
    hit.centroid = centroid;
    hit.fraction = fraction;
    // The length is that of the whole cast: fraction 0.25 of a cast of 8 is distance 2.
    hit.distance = fraction * length;
    return hit;
}

// Keeps the nearest hit per collider (a concave collider is several shapes), nearest first.
std::vector<RaycastHit2D> NearestPerCollider(std::vector<RaycastHit2D> hits, bool closestOnly) {
    // A stable sort keeps the order of discovery for equal fractions, such as several hits at 0.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit2D> out;
    for (auto& h : hits) {
        bool seen = std::any_of(out.begin(), out.end(), [&](auto& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
        if (closestOnly && !out.empty()) break;
    }
    return out;
}

// lambda is the part of the translation covered at contact, 0..1. The normal points from the still
// shape towards the moving one.
struct CastResult {
    float lambda = 0;
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
    bool startedInside = false;
};

// Sweeps proxy B by `translation` against the still proxy A by conservative advancement: step forward by
// the gap divided by the closing speed along the separating axis, which can never pass the first contact.
bool Sweep(const b2DistanceProxy& a, float ra, const b2Transform& xfA, const b2DistanceProxy& b, float rb,
           b2Vec2 translation, CastResult& result) {
    b2SimplexCache cache;
    // A count of 0 marks the cache as empty; later rounds reuse the previous simplex as a starting
    // guess.
    cache.count = 0;
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA = xfA;
    input.transformB.SetIdentity();
    // Distances are measured between the cores, and both radii are subtracted by hand below, which
    // keeps the polygon skin out.
    input.useRadii = false;
    float t = 0;
    for (int iter = 0; iter < MAX_CAST_ITERATIONS; ++iter) {
        input.transformB.p = t * translation;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &input);
        float gap = out.distance - ra - rb;
        b2Vec2 axis = out.pointB - out.pointA;
        // Cores that touch or overlap give no usable direction, so the axis is not normalized
        // then.
        bool separated = out.distance > 10.0f * b2_epsilon;
        if (separated) axis *= 1.0f / out.distance;
        if (gap <= CAST_TOLERANCE) {
            result.lambda = t;
            // Without an axis, or when already overlapping at the start, the normal is set against
            // the motion. A start with a small positive gap still counts as ordinary contact.
            if (!separated || (iter == 0 && gap <= 0)) {
                result.startedInside = iter == 0;
                result.normal = -translation;
                result.normal.Normalize();
                result.point = out.pointA;
            } else {
                result.normal = axis;
                // Moves from A's core out to its rounded surface.
                result.point = out.pointA + ra * axis;
            }
            return true;
        }
        // The amount by which the gap shrinks per unit of t, positive while B approaches A.
        float closing = -b2Dot(translation, axis);
        if (closing <= b2_epsilon) return false;  // not getting closer: the gap only grows from here
        // Aims for half the tolerance rather than zero, so the next round registers contact
        // instead of overshooting. With a gap of 3 and a translation of 10 straight at a flat
        // face, t rises by just under 0.3.
        t += (gap - 0.5f * CAST_TOLERANCE) / closing;
        if (t > 1.0f) return false;
    }
    return false;
}

}  // namespace

// Gathers hits in two passes, colliders around the origin and then those along the ray, and leaves
// sorting and removal of duplicates to NearestPerCollider.
std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                bool closestOnly) {
    Vec2 dir = direction.Normalized();
    float length = QueryLength(distance);
    if (dir.SqrLength() == 0) return {};
    std::vector<RaycastHit2D> hits;
    // Box2D's ray does not report a polygon or circle it starts in, so these are found by a point
    // test and given fraction 0.
    if (Physics2D::queriesStartInColliders) {
        b2AABB box;
        box.lowerBound = ToB2(origin) - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = ToB2(origin) + b2Vec2(1e-4f, 1e-4f);
        for (b2Fixture* f : Candidates(*_world, box, mask)) {
            if (f->TestPoint(ToB2(origin))) hits.push_back(MakeHit(ColliderOf(f), origin, -dir, origin, 0, length));
        }
        // Nothing along the ray can be nearer than fraction 0, so the ray is skipped.
        if (closestOnly && !hits.empty()) return NearestPerCollider(hits, true);
    }
    // Box2D requires a ray with some length; a zero distance leaves just the hits at the origin.
    if (length > 0) {
        struct Ray : b2RayCastCallback {
            LayerMask mask;
            bool closestOnly;
            std::vector<std::tuple<b2Fixture*, b2Vec2, b2Vec2, float>> found;
            float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
                // Returning -1 tells Box2D to carry on as if this fixture were not there.
                if (!Passes(f, mask)) return -1;
                found.emplace_back(f, p, n, fraction);
                // Returning the fraction clips the ray to this hit, so farther fixtures drop out;
                // 1 keeps the full length.
                return closestOnly ? fraction : 1.0f;
            }
        } ray;
        ray.mask = mask;
        ray.closestOnly = closestOnly;
        b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
        _world->RayCast(&ray, p1, p2);
        for (auto& [f, p, n, fraction] : ray.found) {
            hits.push_back(MakeHit(ColliderOf(f), FromB2(p), FromB2(n), FromB2(p), fraction, length));
        }
    }
    return NearestPerCollider(std::move(hits), closestOnly);
}

std::vector<RaycastHit2D> PhysicsWorld::ShapeCast(const std::vector<Vec2>& vertices, float radius, Vec2 direction,
                                                  float distance, LayerMask mask, bool closestOnly) {
    if (vertices.empty() || vertices.size() > b2_maxPolygonVertices) return {};
    Vec2 dir = direction.Normalized();
    // Without a direction the cast becomes a test at the starting place, whereas Raycast returns
    // nothing in that case.
    float length = dir.SqrLength() > 0 ? QueryLength(distance) : 0;
    b2Vec2 translation = ToB2(dir * length);

    std::vector<b2Vec2> pts;
    b2Vec2 lo{vertices[0].x, vertices[0].y}, hi = lo, centre{0, 0};
    for (Vec2 v : vertices) {
        pts.push_back(ToB2(v));
        lo = b2Min(lo, ToB2(v));
        hi = b2Max(hi, ToB2(v));
        centre += ToB2(v);
    }
    centre *= 1.0f / static_cast<float>(pts.size());
    b2DistanceProxy query;
    // The proxy keeps a pointer to the points, so pts must outlive it and not be resized from here
    // on.
    query.Set(pts.data(), static_cast<int32>(pts.size()), radius);

    b2AABB sweep;
    b2Vec2 pad{radius + b2_linearSlop, radius + b2_linearSlop};
    // Covers the shape at both ends of its path: x from 0 to 1 moved by 5 spans 0 to 6, plus the
    // padding.
    sweep.lowerBound = b2Min(lo, lo + translation) - pad;
    sweep.upperBound = b2Max(hi, hi + translation) + pad;

    std::vector<RaycastHit2D> hits;
    for (b2Fixture* f : Candidates(*_world, sweep, mask)) {
        b2DistanceProxy target;
        target.Set(f->GetShape(), 0);
        CastResult r;
        if (!Sweep(target, CoreRadius(f->GetShape()), f->GetBody()->GetTransform(), query, radius, translation, r)) {
            continue;
        }
        if (r.startedInside && !Physics2D::queriesStartInColliders) continue;
        Vec2 centroid = FromB2(centre + r.lambda * translation);
        Vec2 normal = r.startedInside ? -dir : FromB2(r.normal);
        // A shape that starts inside has no single contact point, so its own centre is reported.
        Vec2 point = r.startedInside ? centroid : FromB2(r.point);
        hits.push_back(MakeHit(ColliderOf(f), point, normal, centroid, r.lambda, length));
    }
    return NearestPerCollider(std::move(hits), closestOnly);
}

std::vector<Collider2D*> PhysicsWorld::OverlapShape(const std::vector<Vec2>& vertices, float radius,
                                                    LayerMask mask, bool firstOnly) {
    if (vertices.empty() || vertices.size() > b2_maxPolygonVertices) return {};
    std::vector<b2Vec2> pts;
    b2Vec2 lo{vertices[0].x, vertices[0].y}, hi = lo;
    for (Vec2 v : vertices) {
        pts.push_back(ToB2(v));
        lo = b2Min(lo, ToB2(v));
        hi = b2Max(hi, ToB2(v));
    }
    b2DistanceProxy query;
    query.Set(pts.data(), static_cast<int32>(pts.size()), radius);
    b2AABB box;
    box.lowerBound = lo - b2Vec2(radius, radius);
    box.upperBound = hi + b2Vec2(radius, radius);

    std::vector<Collider2D*> out;
    for (b2Fixture* f : Candidates(*_world, box, mask)) {
        Collider2D* c = ColliderOf(f);
        // Skips further shapes of a collider already found, before the costlier distance test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        b2DistanceInput input;
        input.proxyA.Set(f->GetShape(), 0);
        input.proxyB = query;
        input.transformA = f->GetBody()->GetTransform();
        input.transformB.SetIdentity();
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput result;
        b2Distance(&result, &cache, &input);
        // Exact touching counts as overlap: circles of radius 2 and 1 with centres 3 apart give 3
        // - 2 - 1 = 0 and are reported.
        if (result.distance - CoreRadius(f->GetShape()) - radius > 0) continue;
        out.push_back(c);
        // This is the first in broad-phase order, not the nearest.
        if (firstOnly) break;
    }
    return out;
}

// The tiny box only finds candidates; TestPoint decides. Edge and chain shapes have no interior in
// Box2D, so a point does not find them.
std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, bool firstOnly) {
    b2AABB box;
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : Candidates(*_world, box, mask)) {
        Collider2D* c = ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) != out.end() || !f->TestPoint(ToB2(point))) continue;
        out.push_back(c);
        if (firstOnly) break;
    }
    return out;
}

}  // namespace Engine
