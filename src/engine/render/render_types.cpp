/*
 * Builds gradient paints and works out their colour at a point. Stops are sorted once, when a
 * gradient is made, and At depends on that order to find the pair around a point.
 */
#include "engine/render/render_types.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<GradientStop> Sorted(std::vector<GradientStop> stops) {
    // Stable, so stops sharing an offset keep their given order and make a hard edge: with red 0,
    // red 0.5, blue 0.5, blue 1, t = 0.5 is red and anything just above it is blue.
    std::stable_sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.offset < b.offset; });
    return stops;
}
}  // namespace

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.start = from;
    p.end = to;
    p.stops = Sorted(std::move(stops));
    if (!p.stops.empty()) p.color = p.stops.front().color;
    return p;
}

Paint Paint::Radial(Vec2 center, float radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.center = center;
    p.radius = radius;
    p.stops = Sorted(std::move(stops));
    if (!p.stops.empty()) p.color = p.stops.front().color;
    return p;
}

Color Paint::At(Vec2 p) const {
    if (IsSolid()) return stops.empty() ? color : stops.front().color;
    float t = 0;
    if (kind == Kind::Linear) {
        Vec2 axis = end - start;
        float len2 = axis.SqrLength();
        // Projects p onto the axis: from (0, 0) to (10, 0), p = (2.5, 7) gives 25 / 100 = 0.25. A
        // zero-length axis gives 0.
        t = len2 > 1e-12f ? Vec2::Dot(p - start, axis) / len2 : 0;
    } else {
        t = radius > 1e-6f ? Vec2::Distance(p, center) / radius : 0;
    }
    if (t <= stops.front().offset) return stops.front().color;
    if (t >= stops.back().offset) return stops.back().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            float span = stops[i].offset - stops[i - 1].offset;
            float k = span > 1e-6f ? (t - stops[i - 1].offset) / span : 1;
            return Color::Lerp(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops.back().color;
}

Paint Paint::Tinted(Color tint) const {
    Paint p = *this;
    p.color = p.color * tint;
    for (auto& s : p.stops) s.color = s.color * tint;
    return p;
}

}  // namespace Engine
