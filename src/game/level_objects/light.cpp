/*
 * Follows a beam from mirror to mirror and draws its path. While active, LateUpdate calls
 * GetLaserPoint, which casts one ray after another, adds a point for each and tells a
 * LightReceiver at the end that it is lit; the points then go to the line and the end marker.
 * Start aims along the start point's up axis, and SetDirection can change that later.
 */
#include "game/level_objects/light.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/level_objects/light_receiver.h"
#include "game/level_objects/mirror.h"

namespace GamePlay {

namespace {
// The object itself is asked before its parents, so a collider on a child still leads to the
// component above it.
template <class T>
T* OnOrAbove(Engine::GameObject& o) {
    if (T* c = o.GetComponent<T>()) return c;
    return o.GetComponentInParent<T>();
}
}  // namespace

void Light::AutoUpdateDirection() {
    if (Engine::GameObject* s = startPoint.Get()) _direction = s->transform().up();
}

std::vector<Engine::Vec3> Light::GetLaserPoint() {
    std::vector<Engine::Vec3> points;
    Engine::GameObject* s = startPoint.Get();
    if (!s) return points;
    // Mirrors turned by code this frame are met where they now stand, not where the last step left them.
    Engine::Physics2D::SyncTransforms();
    points.push_back(s->transform().position());
    Engine::Vec2 origin = s->transform().position().xy();
    Engine::Vec2 direction = _direction.Normalized();
    for (int bounce = 0;; ++bounce) {
        Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(origin, direction, maxDistance, layerMask);
        if (!hit) {
            // The full reach counts from the last mirror, not from the start of the beam.
            points.push_back({origin + direction * maxDistance, BEAM_DEPTH});
            return points;
        }
        points.push_back({hit.point, BEAM_DEPTH});
        Engine::GameObject& struck = hit.collider->gameObject();
        // Mirrors are tested first, so an object that is both reflects and is not lit.
        if (Mirror* mirror = OnOrAbove<Mirror>(struck)) {
            // bounce counts the reflections already made. With a limit of 16 the seventeenth
            // mirror hit ends the path, which then has 18 points.
            if (bounce >= MAX_REFLECTIONS) return points;
            // A ray starting right on the surface could hit the same mirror again at once. With
            // delta 0.02, a hit at (5, 0) along (1, 0) restarts from (4.98, 0).
            origin = hit.point - direction * delta;
            direction = mirror->Reflex(direction).Normalized();
            continue;
        }
        if (LightReceiver* receiver = OnOrAbove<LightReceiver>(struck)) receiver->LightTrigger();
        return points;
    }
}

void Light::Start() {
    _laserPoints.clear();
    AutoUpdateDirection();
}

void Light::LateUpdate() {
    // A beam switched off keeps its last drawing (its source hides it) and lights nothing.
    if (!active) return;
    _laserPoints = GetLaserPoint();
    if (Engine::LineRenderer* line = laserLine.Get()) {
        std::vector<Engine::Vec2> flat;
        for (const auto& p : _laserPoints) flat.push_back(p.xy());
        line->useWorldSpace = true;
        line->textureLength = textureLengthScale;
        line->scrollSpeed = textureScrollSpeed;
        line->SetPositions(std::move(flat));
    }
    if (Engine::GameObject* marker = endPoint.Get(); marker && !_laserPoints.empty()) {
        marker->transform().SetPosition(_laserPoints.back().xy());
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Light, "Light") {
    using GamePlay::Light;
    r.Field("active", &Light::active)
        .Field("laserLine", &Light::laserLine, {.required = true})
        .Field("startPoint", &Light::startPoint, {.required = true})
        .Field("endPoint", &Light::endPoint)
        .Field("layerMask", &Light::layerMask, {.required = true})
        .Field("delta", &Light::delta, {.min = 0})
        .Field("maxDistance", &Light::maxDistance, {.min = 0.01})
        .Field("textureScrollSpeed", &Light::textureScrollSpeed)
        .Field("textureLengthScale", &Light::textureLengthScale, {.min = 0.001});
}
