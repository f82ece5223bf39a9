/*
 * Point lists go in and Box2D shapes come out, appended to the caller's ShapeList. Polygons pass
 * through Welded, then Hull, then the size and area checks in AddConvex; AddOutline calls that
 * once for a small convex outline, or once per triangle from Triangulate. Polylines and circles
 * take shorter paths with checks of their own. Nothing is kept between calls, and input that fails
 * a check is left out without a log message.
 */
#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

namespace Engine::ShapeBuilder {
namespace {

// Box2D welds vertices closer than half a linear slop; weld a little more generously so it never has to.
constexpr float WELD_DISTANCE = b2_linearSlop;
constexpr float MIN_AREA = b2_linearSlop * b2_linearSlop;

// Each point is compared with those already kept, so the first of a close group wins and the
// outline's order survives. An outline that repeats its first point at the end loses the repeat.
// NaN has to go here because it would break the ordering used by the sort in Hull.
std::vector<Vec2> Welded(const std::vector<Vec2>& points) {
    std::vector<Vec2> out;
    for (Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        bool dup = false;
        for (Vec2 q : out) {
            if ((p - q).SqrLength() < WELD_DISTANCE * WELD_DISTANCE) {
                dup = true;
                break;
            }
        }
        if (!dup) out.push_back(p);
    }
    return out;
}

// Monotone chain; counter-clockwise, no collinear points.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    if (p.size() < 3) return p;
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return Vec2::Cross(a - o, b - o); };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from right to left. The bound t stops it from popping points of
    // the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a repeat. For (0,0), (1,0),
    // (2,0) only the two end points remain, and AddConvex then rejects the hull.
    h.resize(k - 1);
    return h;
}

}  // namespace

// Shoelace sum: positive for counter-clockwise, negative for clockwise, 0 for an empty list. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 0+1+1+0, giving an area of 1.
float SignedArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) a += Vec2::Cross(poly[i], poly[(i + 1) % n]);
    return a * 0.5f;
}

// Compares the turn at each corner with the first one that is not nearly straight, so either
// winding passes. Straight corners are ignored, and an outline made only of them is not convex.
bool IsConvex(const std::vector<Vec2>& poly) {
    size_t n = poly.size();
    if (n < 3) return false;
    float sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Vec2::Cross(poly[(i + 1) % n] - poly[i], poly[(i + 2) % n] - poly[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f) continue;
        if (sign == 0) {
            sign = c;
        } else if ((c > 0) != (sign > 0)) {
            return false;
        }
    }
    return sign != 0;
}

bool AddConvex(const std::vector<Vec2>& points, float radius, ShapeList& out) {
    std::vector<Vec2> hull = Hull(Welded(points));
    // A hull with too many vertices is refused, not simplified, and out stays untouched.
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || std::fabs(SignedArea(hull)) < MIN_AREA) {
        return false;
    }
    std::vector<b2Vec2> v;
    for (Vec2 p : hull) v.push_back({p.x, p.y});
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    shape.m_radius = std::max(b2_polygonRadius, radius);
    out.polygons.push_back(shape);
    return true;
}

// Works on a list of indices into poly and cuts off one corner at a time, so a simple outline of 6
// points gives 4 triangles. The corner tests assume counter-clockwise order, hence the reversal
// first.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> poly) {
    std::vector<std::vector<Vec2>> tris;
    if (poly.size() < 3) return tris;
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Points on the border count as inside, so a vertex touching the candidate triangle also
    // blocks it.
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
    };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ip], b = poly[ic], c = poly[in];
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t j : idx) {
                if (j == ip || j == ic || j == in) continue;
                if (inside(poly[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; keep what was found
    }
    // If clipping stopped early, more than three indices remain and no closing triangle is added.
    if (idx.size() == 3) tris.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    return tris;
}

int AddOutline(const std::vector<Vec2>& outline, float radius, ShapeList& out) {
    std::vector<Vec2> pts = Welded(outline);
    if (pts.size() < 3) return 0;
    if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(pts)) {
        return AddConvex(pts, radius, out) ? 1 : 0;
    }
    int added = 0;
    // Triangles too thin for AddConvex are not counted, so the result can be lower than the number
    // of triangles.
    for (auto& tri : Triangulate(pts)) added += AddConvex(tri, radius, out) ? 1 : 0;
    return added;
}

// The line stays open: three points give two edges, and a loop needs its first point repeated at
// the end.
int AddPolyline(const std::vector<Vec2>& points, ShapeList& out) {
    int added = 0;
    std::vector<Vec2> pts = points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
        if ((b - a).SqrLength() < b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape edge;
        edge.SetTwoSided({a.x, a.y}, {b.x, b.y});
        out.edges.push_back(edge);
        ++added;
    }
    return added;
}

void AddCircle(Vec2 center, float radius, ShapeList& out) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius > b2_linearSlop * 0.5f) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    b2CircleShape c;
    c.m_p = {center.x, center.y};
    c.m_radius = radius;
    out.circles.push_back(c);
}

}  // namespace Engine::ShapeBuilder
