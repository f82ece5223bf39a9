// Tessellation of the renderer's shapes. Every fill is an interior (fan, ear-clipped triangles, gradient rings
// or bands) plus a ring of triangles across the edge whose alpha falls from full to zero over the feather
// width; strokes are strips of four parallel rails (outer fringe, core, core, inner fringe).
#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace Engine {

namespace {

// Longest corner offset FillPathLocal may use, as a multiple of the distance it moves an edge. A
// right-angled corner needs about 1.41, so only thin spikes reach the cap. StrokePixels has its
// own corner rule and ignores this value.
constexpr float MAX_MITER = 4.0f;

// Shoelace formula, summed in double so large pixel coordinates do not cancel badly. The sign
// tells the winding: (0,0), (1,0), (1,1), (0,1) gives +1 and the reverse order gives -1.
float SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(a * 0.5);
}

// Compares the turn direction at each corner; the first clear turn sets the sign the others must
// match, so either winding works. Nearly straight corners are skipped, which lets points lie along
// an edge.
bool IsConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Vec2::Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Works for either winding. Points on an edge or corner count as inside, because a zero cross
// product sets neither flag.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple polygon; returns index triples into p. Falls back to a fan when the outline is
// not simple (self-touching designer input), which still covers it.
std::vector<int> Triangulate(const std::vector<Vec2>& p) {
    std::vector<int> out;
    int n = int(p.size());
    if (n < 3) return out;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) idx[i] = i;
    // Multiplying each corner's cross product by the winding makes a positive result mean a convex
    // corner, whichever way the outline runs.
    float orient = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    int guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        int m = int(idx.size());
        for (int i = 0; i < m; ++i) {
            int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            float cross = Vec2::Cross(b - a, c - b) * orient;
            if (cross <= 1e-9f) continue;  // reflex or flat: not an ear
            bool empty = true;
            for (int j = 0; j < m && empty; ++j) {
                int k = idx[j];
                if (k == ia || k == ib || k == ic) continue;
                // Since touching counts as inside, an ear is also refused when another vertex lies
                // exactly on its border.
                if (PointInTriangle(p[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            // Each clip removes one vertex and restarts the scan on the shorter list, so n points
            // end as n - 2 triangles.
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        // No ear left means another pass would find the same, so stop and let the fan below take
        // the remaining vertices.
        if (!clipped) break;
    }
    if (idx.size() == 3) {
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    } else if (idx.size() > 3) {
        for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    }
    return out;
}

// Quarter turn from +x towards +y: (1, 0) becomes (0, 1). The length is kept, so a unit direction
// gives a unit normal.
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

// Number of straight pieces for an arc of this pixel radius. A radius of 10 allows steps of about
// 0.4 radians, so a full circle takes 16 pieces; a radius of 100 takes 50. Callers divide by the
// result, which is never below 2.
int Renderer::SegmentsFor(float radiusPx, float sweepDegrees) const {
    float sweep = std::fabs(sweepDegrees) * DEG2RAD;
    if (radiusPx < 0.5f) return std::max(3, int(std::ceil(sweep / (PI / 2))));
    // Keep the chord within a fifth of a pixel of the true curve.
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.2f / radiusPx));
    // For enormous radii the step rounds to zero; the floor avoids dividing by it, and the clamp
    // below limits the count to 720.
    int n = int(std::ceil(sweep / std::max(step, 1e-3f)));
    // Keeps small circles round: at least about 12 pieces per full turn, and proportionally fewer
    // for shorter arcs.
    int minimum = std::max(2, int(std::ceil(12 * sweep / (2 * PI))));
    return std::clamp(n, minimum, 720);
}

// Appends local points to out without clearing it, so callers can chain arcs into one outline. The
// count follows the larger radius in output pixels, so zooming in adds points.
void Renderer::EllipsePoints(Vec2 c, Vec2 r, float rotation, float fromDeg, float toDeg, bool loop,
                             std::vector<Vec2>& out) const {
    float ppu = PixelsPerUnit();
    int n = SegmentsFor(std::max(std::fabs(r.x), std::fabs(r.y)) * ppu, toDeg - fromDeg);
    float cr = std::cos(rotation * DEG2RAD), sr = std::sin(rotation * DEG2RAD);
    // A loop leaves out its end point, which would repeat the first one; an open arc needs both
    // ends, hence one point more than it has segments.
    int count = loop ? n : n + 1;
    for (int i = 0; i < count; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * DEG2RAD;
        Vec2 e{std::cos(a) * r.x, std::sin(a) * r.y};
        out.push_back({c.x + e.x * cr - e.y * sr, c.y + e.x * sr + e.y * cr});
    }
}

// The radius is limited to half the shorter side: a 100 by 40 rectangle asked for 30 gets 20.
// Corners smaller than a quarter pixel become plain points. At the limit, neighbouring arcs meet
// in a duplicate point, which FillPathLocal and StrokePixels drop.
void Renderer::RoundedRectPoints(Rect r, float radius, std::vector<Vec2>& out) const {
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.width), std::fabs(r.height)) * 0.5f);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (radius * PixelsPerUnit() < 0.25f) {
        out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        return;
    }
    // Corners in order around the rectangle; each arc sweeps 90 degrees.
    EllipsePoints({x1 - radius, y0 + radius}, {radius, radius}, 0, 270, 360, false, out);
    EllipsePoints({x1 - radius, y1 - radius}, {radius, radius}, 0, 0, 90, false, out);
    EllipsePoints({x0 + radius, y1 - radius}, {radius, radius}, 0, 90, 180, false, out);
    EllipsePoints({x0 + radius, y0 + radius}, {radius, radius}, 0, 180, 270, false, out);
}

// Shared end of all the fills. Geometry is worked out in pixels, because the feather is a pixel
// width, while paint is sampled at the matching local points; the two lists must stay the same
// length and order. convex must be true only for convex outlines, since it selects interiors that
// fan from a single point. Outlines with fewer than three distinct points or almost no area draw
// nothing.
void Renderer::FillPathLocal(const std::vector<Vec2>& localIn, const Paint& paint, bool convex, float featherPx,
                             float alphaScale) {
    const Affine2D& m = CurrentTransform();
    std::vector<Vec2> local, P;
    local.reserve(localIn.size());
    P.reserve(localIn.size());
    for (const Vec2& l : localIn) {
        Vec2 q = m.Apply(l);
        // Points closer than a thousandth of a pixel would give an edge with no usable direction,
        // and so no normal. The loop below does the same where the outline closes.
        if (!P.empty() && Vec2::Distance(q, P.back()) < 1e-3f) continue;
        local.push_back(l);
        P.push_back(q);
    }
    while (P.size() > 1 && Vec2::Distance(P.front(), P.back()) < 1e-3f) {
        P.pop_back();
        local.pop_back();
    }
    int n = int(P.size());
    if (n < 3) return;
    // Measured after the transform, so a mirroring transform flips the sign too and the normals
    // below still point outwards.
    float area = SignedArea(P);
    if (std::fabs(area) < 1e-6f) return;
    float orient = area > 0 ? 1.0f : -1.0f;

    // Outward miter offsets per vertex.
    std::vector<Vec2> edgeN(n), off(n);
    for (int i = 0; i < n; ++i) {
        Vec2 e = (P[(i + 1) % n] - P[i]).Normalized();
        edgeN[i] = Vec2{e.y, -e.x} * orient;
    }
    for (int i = 0; i < n; ++i) {
        Vec2 na = edgeN[(i + n - 1) % n], nb = edgeN[i];
        Vec2 mid = (na + nb).Normalized();
        // When the outline doubles back on itself the two normals cancel, leaving no middle
        // direction; use one edge's normal instead.
        if (mid.SqrLength() < 1e-6f) mid = nb;
        float d = Vec2::Dot(mid, nb);
        // Moving a corner by 1/d along the middle direction moves both its edges by exactly one
        // unit. At a right angle d is 0.707 and the factor 1.41.
        float s = d > 1.0f / MAX_MITER ? 1.0f / d : MAX_MITER;
        off[i] = mid * s;
    }
    float half = featherPx * 0.5f;
    std::vector<Vec2> inner(n);
    // The ramp straddles the true outline: with a one-pixel feather the solid part ends half a
    // pixel inside and alpha reaches zero half a pixel outside, so the shape keeps its apparent
    // size.
    for (int i = 0; i < n; ++i) inner[i] = P[i] - off[i] * half;

    std::vector<Color> col(n);
    for (int i = 0; i < n; ++i) {
        col[i] = paint.At(local[i]);
        col[i].a *= alphaScale;
    }

    UseTexture(nullptr);
    Reserve(n * 12, n * 30);
    // Inner contour vertex i is at base + i. The interiors and the first edge rail all address it
    // that way, so these vertices must be added first and in order.
    int base = int(_verts.size());
    for (int i = 0; i < n; ++i) AddVertex(inner[i], col[i]);

    // Interior.
    bool radial = !paint.IsSolid() && paint.kind == Paint::Kind::Radial;
    // Colour is blended between vertices, so a two-stop linear gradient can rely on the contour
    // alone, while radial and many-stop gradients need extra vertices inside. Concave outlines go
    // to the triangulation and take their colours from the contour only.
    bool multiLinear = !paint.IsSolid() && paint.kind == Paint::Kind::Linear && paint.stops.size() > 2;
    if (convex && radial) {
        // Rings from the centroid to the inner contour; colours at every ring vertex.
        Affine2D inv = m.Inverse();
        Vec2 centerLocal{};
        for (auto& l : local) centerLocal += l;
        centerLocal = centerLocal / float(n);
        const int rings = 8;
        Color cc = paint.At(centerLocal);
        cc.a *= alphaScale;
        int center = AddVertex(m.Apply(centerLocal), cc);
        int prev = -1;
        for (int k = 1; k <= rings; ++k) {
            int ring;
            // The last ring is the inner contour itself rather than a copy, so the interior and
            // the edge ramp share vertices and no seam can open between them.
            if (k == rings) {
                ring = base;
            } else {
                ring = int(_verts.size());
                float t = float(k) / rings;
                for (int i = 0; i < n; ++i) {
                    // The inner contour exists only in pixels, so it is mapped back to local
                    // space, where the paint is defined, and the blended point is transformed
                    // forward again.
                    Vec2 l = Vec2::Lerp(centerLocal, inv.Apply(inner[i]), t);
                    Color c = paint.At(l);
                    c.a *= alphaScale;
                    AddVertex(m.Apply(l), c);
                }
            }
            for (int i = 0; i < n; ++i) {
                int j = (i + 1) % n;
                if (prev < 0) {
                    AddTriangle(center, ring + i, ring + j);
                } else {
                    AddTriangle(prev + i, ring + i, ring + j);
                    AddTriangle(prev + i, ring + j, prev + j);
                }
            }
            prev = ring;
        }
    } else if (convex && multiLinear) {
        // Bands between the stops: cut the inner contour where it crosses each stop line, so each stop's
        // colour lands exactly on a row of shared vertices.
        Affine2D inv = m.Inverse();
        Vec2 axis = paint.end - paint.start;
        // The floor keeps the division below finite when the gradient's start and end coincide.
        // Offsets are 0 at start and 1 at end: on an axis from (0,0) to (10,0), the point (5,3)
        // gives 50/100 = 0.5.
        float len2 = std::max(axis.SqrLength(), 1e-12f);
        auto offsetAt = [&](Vec2 l) { return Vec2::Dot(l - paint.start, axis) / len2; };
        std::vector<int> ids;
        std::vector<float> ts;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            Vec2 la = inv.Apply(inner[i]), lb = inv.Apply(inner[j]);
            float ta = offsetAt(la), tb = offsetAt(lb);
            // ids and ts run in parallel and list the contour in order: each original vertex, then
            // the cuts on the edge that follows it.
            ids.push_back(base + i);
            ts.push_back(ta);
            std::vector<std::pair<float, float>> crossings;  // (fraction along edge, stop offset)
            for (auto& s : paint.stops) {
                float lo = std::min(ta, tb), hi = std::max(ta, tb);
                // The margins skip stops that fall on an end vertex, which is already in the list,
                // and edges parallel to the stop lines, where tb - ta would be zero. From 0.2 to
                // 0.8, a stop at 0.5 cuts halfway.
                if (s.offset > lo + 1e-5f && s.offset < hi - 1e-5f)
                    crossings.push_back({(s.offset - ta) / (tb - ta), s.offset});
            }
            // Sorting by the fraction along the edge keeps contour order even where the offset
            // decreases from la to lb.
            std::sort(crossings.begin(), crossings.end());
            for (auto& [f, t] : crossings) {
                Vec2 l = Vec2::Lerp(la, lb, f);
                Color c = paint.At(l);
                c.a *= alphaScale;
                ids.push_back(AddVertex(m.Apply(l), c));
                ts.push_back(t);
            }
        }
        // The huge end values add open bands before the first stop and after the last, so three
        // stops give four bands and areas beyond the gradient's ends are filled as well.
        std::vector<float> bounds{-1e30f};
        for (auto& s : paint.stops) bounds.push_back(s.offset);
        bounds.push_back(1e30f);
        for (size_t b = 0; b + 1 < bounds.size(); ++b) {
            std::vector<int> band;
            // The tolerance puts a vertex lying on a stop line into both neighbouring bands, which
            // is how they come to share that row.
            for (size_t i = 0; i < ids.size(); ++i)
                if (ts[i] >= bounds[b] - 1e-4f && ts[i] <= bounds[b + 1] + 1e-4f) band.push_back(ids[i]);
            if (band.size() < 3) continue;
            // The band's vertices are contiguous around the contour, but may wrap past the start.
            std::vector<int> ordered;
            size_t start = 0;
            for (size_t i = 0; i < ids.size(); ++i) {
                bool in = ts[i] >= bounds[b] - 1e-4f && ts[i] <= bounds[b + 1] + 1e-4f;
                bool prevIn = ts[(i + ids.size() - 1) % ids.size()] >= bounds[b] - 1e-4f &&
                              ts[(i + ids.size() - 1) % ids.size()] <= bounds[b + 1] + 1e-4f;
                if (in && !prevIn) { start = i; break; }
            }
            // One full walk from start lists the band in contour order, even when it has a
            // separate run on each side of the shape. A slice of a convex shape is convex, so the
            // fan below covers it.
            for (size_t k = 0; k < ids.size(); ++k) {
                size_t i = (start + k) % ids.size();
                if (ts[i] >= bounds[b] - 1e-4f && ts[i] <= bounds[b + 1] + 1e-4f) ordered.push_back(ids[i]);
            }
            for (size_t i = 1; i + 1 < ordered.size(); ++i) AddTriangle(ordered[0], ordered[i], ordered[i + 1]);
        }
    } else if (convex) {
        for (int i = 1; i + 1 < n; ++i) AddTriangle(base, base + i, base + i + 1);
    } else {
        // The inset contour is what gets triangulated, so the triangles end where the ramp begins.
        // The returned indices count from its first vertex, hence the added base.
        for (int t : Triangulate(inner)) _indices.push_back(base + t);
    }

    // Edge ramp: one ring for the usual one-pixel anti-aliasing; wide (shadow) ramps get a smooth profile.
    std::vector<float> rails{0, 1};
    std::vector<float> alphas{1, 0};
    // Rails run from 0 at the inner contour to 1 at the outer edge. Wide ramps use five with a
    // smoothstep falloff, giving alphas 1, 0.84, 0.5, 0.16 and 0, so a shadow has no visible
    // crease at either end.
    if (featherPx > 3.0f) {
        rails = {0, 0.25f, 0.5f, 0.75f, 1};
        alphas.clear();
        for (float r : rails) {
            float t = 1 - r;
            alphas.push_back(t * t * (3 - 2 * t));
        }
    }
    int prevRail = base;
    for (size_t k = 1; k < rails.size(); ++k) {
        int rail = int(_verts.size());
        for (int i = 0; i < n; ++i) {
            Color c = col[i];
            c.a *= alphas[k];
            // Rail 0 would land on the inner contour, which already exists, so the loop starts at
            // 1. For an 8-pixel ramp the new rails sit at -2, 0, 2 and 4 pixels from the outline.
            AddVertex(P[i] + off[i] * (featherPx * rails[k] - half), c);
        }
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            AddTriangle(prevRail + i, rail + i, rail + j);
            AddTriangle(prevRail + i, rail + j, prevRail + j);
        }
        prevRail = rail;
    }
}

// Shared end of all the strokes. Points and the half width hw are in pixels. The path becomes a
// list of cross-sections of four vertices each, neighbours are linked by quads, and open lines
// then get caps on the first and last section. colsIn must hold at least one colour: either one
// for the whole line or one per point.
void Renderer::StrokePixels(const std::vector<Vec2>& ptsIn, const std::vector<Color>& colsIn, float hw, LineCap cap,
                            bool closed) {
    std::vector<Vec2> P;
    std::vector<Color> C;
    for (size_t i = 0; i < ptsIn.size(); ++i) {
        if (!P.empty() && Vec2::Distance(ptsIn[i], P.back()) < 1e-3f) continue;
        P.push_back(ptsIn[i]);
        // Past the end of the list the last colour is repeated, which is how a single colour
        // serves every point. Copying it here keeps colours matched to points when duplicates are
        // dropped.
        C.push_back(colsIn[std::min(i, colsIn.size() - 1)]);
    }
    if (closed) {
        while (P.size() > 2 && Vec2::Distance(P.front(), P.back()) < 1e-3f) {
            P.pop_back();
            C.pop_back();
        }
    }
    if (P.size() < 2 || (closed && P.size() < 3)) {
        if (!P.empty() && cap == LineCap::Round) {
            // The path has shrunk to a point, so a round cap leaves a dot. The point is already in
            // pixels, so the current transform must not be applied to it again.
            PushAbsoluteTransform({}, false);
            FillCircle(P[0], hw, C[0]);
            PopTransform();
        }
        return;
    }
    const float f = _feather;
    float alphaScale = 1;
    if (hw * 2 < f) {  // hairline: keep the ramp, fade the colour instead
        alphaScale = std::max(hw * 2 / f, 0.0f);
        hw = f * 0.5f;
    }
    // A square cap is a flat cap on a line lengthened by half its width at both ends, so moving
    // the end points is enough; the flat branch of capAt does the rest.
    if (!closed && cap == LineCap::Square) {
        P.front() -= (P[1] - P[0]).Normalized() * hw;
        P.back() += (P.back() - P[P.size() - 2]).Normalized() * hw;
    }
    // Half widths of the solid part and of the outer limit where alpha is zero. A 4-pixel line
    // with a one-pixel feather has core 1.5 and fringe 2.5.
    const float core = hw - f * 0.5f, fringe = hw + f * 0.5f;
    size_t n = P.size();
    size_t segs = closed ? n : n - 1;
    std::vector<Vec2> dir(segs);
    for (size_t s = 0; s < segs; ++s) dir[s] = (P[(s + 1) % n] - P[s]).Normalized();

    // One cut across the line: centre, unit normal, widening factor for a mitred corner, and
    // colour with the hairline fade already applied.
    struct Section {
        Vec2 p, nrm;
        float scale;
        Color c;
    };
    std::vector<Section> secs;
    secs.reserve(n + 8);
    for (size_t i = 0; i < n; ++i) {
        Color c = C[i];
        c.a *= alphaScale;
        if (!closed && i == 0) {
            secs.push_back({P[i], Perp(dir[0]), 1, c});
            continue;
        }
        if (!closed && i == n - 1) {
            secs.push_back({P[i], Perp(dir[segs - 1]), 1, c});
            continue;
        }
        // On a closed path the segment before point 0 is the last one, hence the wrap. Open end
        // points were handled above and do not get here.
        Vec2 da = dir[(i + segs - 1) % segs], db = dir[i % segs];
        Vec2 na = Perp(da), nb = Perp(db);
        Vec2 mid = (na + nb).Normalized();
        float d = mid.SqrLength() > 1e-6f ? Vec2::Dot(mid, nb) : 0;
        // d is the cosine of half the turn, so turns of up to 120 degrees get a mitre at most
        // twice the normal width. A full reversal has no middle normal and is given d = 0, which
        // sends it to the sweep.
        if (d >= 0.5f) {
            secs.push_back({P[i], mid, 1.0f / d, c});
        } else {
            // Sharp turn: sweep the rails round the corner.
            float theta = std::atan2(Vec2::Cross(na, nb), Vec2::Dot(na, nb));
            // At most 20 degrees per step: a 150-degree turn takes 8 steps and so 9 sections, all
            // centred on the same point.
            int steps = std::max(2, int(std::ceil(std::fabs(theta) / (20 * DEG2RAD))));
            for (int k = 0; k <= steps; ++k) {
                float a = theta * float(k) / float(steps);
                Vec2 r{na.x * std::cos(a) - na.y * std::sin(a), na.x * std::sin(a) + na.y * std::cos(a)};
                secs.push_back({P[i], r, 1, c});
            }
        }
    }

    UseTexture(nullptr);
    Reserve(int(secs.size()) * 4 + 64, int(secs.size()) * 18 + 200);
    int first = int(_verts.size());
    // The vertex order is fixed: fringe and core on the normal's side, then core and fringe on the
    // other. Section k starts at first + 4k; the links and the caps both rely on this.
    for (auto& s : secs) {
        Color clear = s.c;
        clear.a = 0;
        AddVertex(s.p + s.nrm * (s.scale * fringe), clear);
        AddVertex(s.p + s.nrm * (s.scale * core), s.c);
        AddVertex(s.p - s.nrm * (s.scale * core), s.c);
        AddVertex(s.p - s.nrm * (s.scale * fringe), clear);
    }
    size_t count = secs.size();
    size_t links = closed ? count : count - 1;
    for (size_t k = 0; k < links; ++k) {
        // The wrap only takes effect on closed paths, where the last section links back to the
        // first.
        int a = first + int(k) * 4, b = first + int((k + 1) % count) * 4;
        for (int r = 0; r < 3; ++r) {
            AddTriangle(a + r, b + r, b + r + 1);
            AddTriangle(a + r, b + r + 1, a + r + 1);
        }
    }
    if (closed) return;

    // Adds a cap to an existing section, reusing its four vertices so that the join has no gap.
    // turn is the direction in which rotating the normal leads away from the line: +1 at the
    // start, -1 at the end.
    auto capAt = [&](int sec, Vec2 p, Vec2 nrm, Color c, float turn) {
        int fl = first + sec * 4, cl = fl + 1, cr = fl + 2, fr = fl + 3;
        Color clear = c;
        clear.a = 0;
        if (cap == LineCap::Round) {
            int steps = std::max(4, SegmentsFor(hw, 180));
            // A hairline has no solid core, so the centre fan would have no area and is left out.
            int center = core > 0.01f ? AddVertex(p, c) : -1;
            int prevCore = cl, prevFringe = fl;
            for (int k = 1; k <= steps; ++k) {
                int curCore, curFringe;
                // The sweep ends on the section's opposite rails instead of new vertices, closing
                // the half circle exactly.
                if (k == steps) {
                    curCore = cr;
                    curFringe = fr;
                } else {
                    float a = turn * PI * float(k) / float(steps);
                    Vec2 r{nrm.x * std::cos(a) - nrm.y * std::sin(a), nrm.x * std::sin(a) + nrm.y * std::cos(a)};
                    curCore = AddVertex(p + r * core, c);
                    curFringe = AddVertex(p + r * fringe, clear);
                }
                if (center >= 0) AddTriangle(center, prevCore, curCore);
                AddTriangle(prevCore, prevFringe, curFringe);
                AddTriangle(prevCore, curFringe, curCore);
                prevCore = curCore;
                prevFringe = curFringe;
            }
        } else {
            // Flat end: a feather-wide fade beyond the end line.
            Vec2 back = Vec2{nrm.y, -nrm.x} * (-turn) * f;  // points away from the line
            // The extra row is fully transparent, so alpha falls from the end line outwards and
            // the line stays solid up to its end point.
            int e0 = AddVertex(p + nrm * fringe + back, clear), e1 = AddVertex(p + nrm * core + back, clear);
            int e2 = AddVertex(p - nrm * core + back, clear), e3 = AddVertex(p - nrm * fringe + back, clear);
            int rail[4] = {fl, cl, cr, fr}, ext[4] = {e0, e1, e2, e3};
            for (int r = 0; r < 3; ++r) {
                AddTriangle(rail[r], ext[r], ext[r + 1]);
                AddTriangle(rail[r], ext[r + 1], rail[r + 1]);
            }
        }
    };
    // C still holds the unfaded colours, so the hairline fade has to be applied again or the caps
    // would be brighter than the line.
    Color c0 = C.front(), c1 = C.back();
    c0.a *= alphaScale;
    c1.a *= alphaScale;
    capAt(0, P.front(), secs.front().nrm, c0, 1.0f);
    // Sharp corners add several sections for one point, so the last section is found from count,
    // not from the number of points.
    capAt(int(count) - 1, P.back(), secs.back().nrm, c1, -1.0f);
}

// ---- Public shapes ----

void Renderer::FillRect(Rect r, const Paint& paint) {
    if (!_draws) return;
    FillPathLocal({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, paint,
                  true, _feather);
}

void Renderer::StrokeRect(Rect r, float width, Color color) {
    if (!_draws) return;
    StrokePolygon({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, width,
                  color);
}

void Renderer::FillRoundedRect(Rect r, float radius, const Paint& paint) {
    if (!_draws) return;
    std::vector<Vec2> pts;
    RoundedRectPoints(r, radius, pts);
    FillPathLocal(pts, paint, true, _feather);
}

void Renderer::StrokeRoundedRect(Rect r, float radius, float width, Color color) {
    if (!_draws) return;
    std::vector<Vec2> pts;
    RoundedRectPoints(r, radius, pts);
    StrokePolygon(pts, width, color);
}

void Renderer::FillCircle(Vec2 c, float radius, const Paint& paint) { FillEllipse(c, {radius, radius}, paint); }

void Renderer::StrokeCircle(Vec2 c, float radius, float width, Color color) {
    StrokeEllipse(c, {radius, radius}, width, color);
}

void Renderer::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint, float rotation) {
    if (!_draws) return;
    // The smaller radius decides whether the ramp fits. Zero returns early, before it can become a
    // divisor below.
    float rpx = std::min(std::fabs(radii.x), std::fabs(radii.y)) * PixelsPerUnit();
    if (rpx <= 0) return;
    float alpha = 1;
    // Shapes thinner than the ramp fade out instead of collapsing.
    if (rpx < _feather * 0.5f) {
        // With a one-pixel feather, a circle of radius 0.25 pixels is drawn at radius 0.5 with
        // half the alpha.
        alpha = rpx / (_feather * 0.5f);
        radii = radii * ((_feather * 0.5f) / rpx);
    }
    std::vector<Vec2> pts;
    EllipsePoints(c, radii, rotation, 0, 360, true, pts);
    FillPathLocal(pts, paint, true, _feather, alpha);
}

void Renderer::StrokeEllipse(Vec2 c, Vec2 radii, float width, Color color, float rotation) {
    if (!_draws) return;
    std::vector<Vec2> pts;
    EllipsePoints(c, radii, rotation, 0, 360, true, pts);
    StrokePolygon(pts, width, color);
}

void Renderer::FillPie(Vec2 c, float radius, float fromDeg, float toDeg, const Paint& paint) {
    if (!_draws) return;
    // A full turn has no slice edges; running the outline through the centre would leave a
    // feathered cut along the radius.
    if (std::fabs(toDeg - fromDeg) >= 360) {
        FillCircle(c, radius, paint);
        return;
    }
    std::vector<Vec2> pts{c};
    EllipsePoints(c, {radius, radius}, 0, fromDeg, toDeg, false, pts);
    // Beyond 180 degrees the corner at the centre turns inwards, so the outline has to be
    // triangulated as concave.
    FillPathLocal(pts, paint, std::fabs(toDeg - fromDeg) <= 180, _feather);
}

// The path stays open even for a full 360 degrees, so its ends get caps instead of being joined.
void Renderer::StrokeArc(Vec2 c, float radius, float fromDeg, float toDeg, float width, Color color, LineCap cap) {
    if (!_draws) return;
    std::vector<Vec2> pts;
    EllipsePoints(c, {radius, radius}, 0, fromDeg, toDeg, false, pts);
    DrawPolyline(pts, width, color, cap, false);
}

void Renderer::FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint) {
    if (!_draws) return;
    Vec2 d = b - a;
    // Coinciding centres define no direction for the two half circles.
    if (d.SqrLength() < 1e-12f) {
        FillCircle(a, radius, paint);
        return;
    }
    float angle = std::atan2(d.y, d.x) * RAD2DEG;
    std::vector<Vec2> pts;
    // Half a circle around each centre; the straight sides arise from joining one arc's end to the
    // next arc's start. For a line along +x the arcs run from -90 to 90 around b and from 90 to
    // 270 around a.
    EllipsePoints(b, {radius, radius}, 0, angle - 90, angle + 90, false, pts);
    EllipsePoints(a, {radius, radius}, 0, angle + 90, angle + 270, false, pts);
    FillPathLocal(pts, paint, true, _feather);
}

void Renderer::FillPolygon(const std::vector<Vec2>& points, const Paint& paint) {
    if (!_draws || points.size() < 3) return;
    // Testing the local points is enough: an affine transform keeps a convex outline convex, and
    // mirroring flips all turns together.
    FillPathLocal(points, paint, IsConvex(points), _feather);
}

// The stroke is centred on the outline, half inside and half outside. Its width is scaled by the
// mean pixels per unit, so it stays even under a stretched transform. The butt cap matters only if
// the outline shrinks to a point, which then draws nothing.
void Renderer::StrokePolygon(const std::vector<Vec2>& points, float width, Color color) {
    if (!_draws || points.size() < 2) return;
    const Affine2D& m = CurrentTransform();
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (auto& p : points) px.push_back(m.Apply(p));
    StrokePixels(px, {color}, width * PixelsPerUnit() * 0.5f, LineCap::Butt, true);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, float width, Color color, LineCap cap) {
    if (!_draws) return;
    DrawPolyline({a, b}, width, color, cap, false);
}

void Renderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color color, LineCap cap, bool closed) {
    if (!_draws || points.empty()) return;
    const Affine2D& m = CurrentTransform();
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (auto& p : points) px.push_back(m.Apply(p));
    StrokePixels(px, {color}, width * PixelsPerUnit() * 0.5f, cap, closed);
}

void Renderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color startColor, Color endColor,
                            LineCap cap) {
    if (!_draws || points.empty()) return;
    const Affine2D& m = CurrentTransform();
    std::vector<Vec2> px;
    // Distance from the start, one entry per point beginning with 0, so the colours built from it
    // pair up with px. Points (0,0), (3,0), (3,1) give 0, 3, 4 and colour fractions 0, 0.75, 1.
    std::vector<float> along{0};
    for (size_t i = 0; i < points.size(); ++i) {
        px.push_back(m.Apply(points[i]));
        if (i > 0) along.push_back(along.back() + Vec2::Distance(points[i], points[i - 1]));
    }
    // Keeps the division finite when all points coincide.
    float total = std::max(along.back(), 1e-6f);
    std::vector<Color> cols;
    for (float d : along) cols.push_back(Color::Lerp(startColor, endColor, d / total));
    StrokePixels(px, cols, width * PixelsPerUnit() * 0.5f, cap, false);
}

void Renderer::FillShadowRect(Rect r, float radius, float blur, Color color) {
    if (!_draws) return;
    float ppu = PixelsPerUnit();
    // A blur below the feather, including zero, falls back to the ordinary anti-aliased edge.
    float blurPx = std::max(blur * ppu, _feather);
    float alpha = 1;
    float minHalf = std::min(std::fabs(r.width), std::fabs(r.height)) * 0.5f * ppu;
    if (minHalf <= 0) return;
    if (minHalf < blurPx * 0.5f) {
        // As for circles: grow a shape narrower than its blur and lighten it.
        alpha = minHalf / (blurPx * 0.5f);
        // With a half side of 4 pixels and a 16-pixel blur, alpha is 0.5 and each side moves out
        // by 4 pixels, converted back to local units. The corner radius grows equally, so the
        // corners keep their shape.
        float grow = (blurPx * 0.5f - minHalf) / ppu;
        r = {r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow};
        radius += grow;
    }
    std::vector<Vec2> pts;
    RoundedRectPoints(r, radius, pts);
    FillPathLocal(pts, color, true, blurPx, alpha);
}

void Renderer::FillShadowCircle(Vec2 c, float radius, float blur, Color color) {
    FillShadowEllipse(c, {radius, radius}, blur, color);
}

void Renderer::FillShadowEllipse(Vec2 c, Vec2 radii, float blur, Color color) {
    if (!_draws) return;
    float ppu = PixelsPerUnit();
    float blurPx = std::max(blur * ppu, _feather);
    float rpx = std::min(std::fabs(radii.x), std::fabs(radii.y)) * ppu;
    if (rpx <= 0) return;
    float alpha = 1;
    if (rpx < blurPx * 0.5f) {
        // A blur wider than the shape: grow it so the ramp fits, and lighten it to keep the total darkness.
        alpha = rpx / (blurPx * 0.5f);
        // Both radii are scaled by the same factor, which keeps the proportions: 8 by 4 pixels
        // with a 16-pixel blur becomes 16 by 8 at half the alpha.
        radii = radii * ((blurPx * 0.5f) / rpx);
    }
    std::vector<Vec2> pts;
    EllipsePoints(c, radii, 0, 0, 360, true, pts);
    FillPathLocal(pts, color, true, blurPx, alpha);
}

void Renderer::FillShadowPolygon(const std::vector<Vec2>& points, float blur, Color color) {
    if (!_draws || points.size() < 3) return;
    // The ramp is centred on the outline, so the solid part starts half the blur inside it.
    FillPathLocal(points, color, IsConvex(points), std::max(blur * PixelsPerUnit(), _feather));
}

}  // namespace Engine
