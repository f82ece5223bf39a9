/*
 * Copies the world positions of the configured points into a line renderer, once at Awake and
 * again in every LateUpdate.
 */
#include "game/level_objects/line_drawer.h"

#include "engine/core/game_object.h"

namespace GamePlay {

void LineDrawer::Awake() {
    // One slot per point, at the origin until Hand first finds the point's object.
    _pos.assign(points.size(), Engine::Vec3{});
    if (Engine::LineRenderer* line = lineRenderer.Get()) line->useWorldSpace = true;
    Hand();
}

void LineDrawer::LateUpdate() { Hand(); }

void LineDrawer::Hand() {
    for (size_t i = 0; i < points.size() && i < _pos.size(); ++i) {
        // A point whose object is gone keeps its last position, so the line does not lose a
        // vertex.
        if (Engine::GameObject* p = points[i].Get()) _pos[i] = p->transform().position();
    }
    Engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    std::vector<Engine::Vec2> flat;
    flat.reserve(_pos.size());
    for (const Engine::Vec3& p : _pos) flat.push_back(p.xy());
    line->SetPositions(std::move(flat));
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::LineDrawer, "LineDrawer") {
    using GamePlay::LineDrawer;
    r.Field("lineRenderer", &LineDrawer::lineRenderer, {.required = true})
        .Field("points", &LineDrawer::points, {.required = true, .minCount = 2});
}
