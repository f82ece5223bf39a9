#pragma once
// ShapeBuilder: turns outlines into Box2D shapes that Box2D will accept. Box2D silently replaces a
// degenerate polygon by a 2x2 box in release builds and allows at most 8 vertices per convex polygon, so
// outlines are checked here first: collapsed points are welded, slivers dropped, and concave or large
// outlines split into triangles.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"

namespace Engine::ShapeBuilder {

// Adds one convex polygon (the convex hull of points); false when the hull has no area.
bool AddConvex(const std::vector<Vec2>& points, float radius, ShapeList& out);
// Adds a simple polygon outline of any shape: one convex piece when it is small and convex, triangles
// otherwise. Returns the number of pieces added.
int AddOutline(const std::vector<Vec2>& outline, float radius, ShapeList& out);
// Adds the segments of a polyline as two-sided edges, skipping segments too short for Box2D.
int AddPolyline(const std::vector<Vec2>& points, ShapeList& out);
void AddCircle(Vec2 center, float radius, ShapeList& out);

float SignedArea(const std::vector<Vec2>& polygon);
bool IsConvex(const std::vector<Vec2>& polygon);
// Ear clipping of a simple polygon (either winding); triangles are counter-clockwise.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> polygon);

}  // namespace Engine::ShapeBuilder
